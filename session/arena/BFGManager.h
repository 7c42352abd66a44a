#pragma once
// The ball cannons of the time trial. So far the calls the set-up and the start make.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BFGManager : public engine::Behaviour {
public:
    static engine::Ref<BFGManager> Instance;
    engine::Ref<engine::GameObject> gui;   // the cannon view

    void HideGUI();
    void FireGuns() { ++fired; }
    int fired = 0;

protected:
    void OnCreate() override { Instance = this; }
};
