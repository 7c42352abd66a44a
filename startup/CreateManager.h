#pragma once
// In scenes that may open without the start-up scene: makes the menu manager from "manager"
// when there is none yet.
#include "engine/Behaviour.h"

class CreateManager : public engine::Behaviour {
protected:
    void OnCreate() override;
};
