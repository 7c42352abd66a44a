#pragma once
// A command that adds nothing, and the receiver of its activation message, which does nothing.
#include "engine/Behaviour.h"
#include "startup/Command.h"

class ActivateCommand : public Command {};

class ActivateCommandReceiver : public engine::Behaviour {
public:
    void OnActivateCommand(int state) {}
};
