#pragma once
// A garage button that closes the garage interface before its command runs.
#include <string>

#include "engine/Behaviour.h"

class ClearThenDoCommand : public engine::Behaviour {
public:
    std::string command;
    std::string poolName = "MainMenuView";

    ClearThenDoCommand();
    void OnClick();
};
