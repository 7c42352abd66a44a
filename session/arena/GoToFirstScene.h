#pragma once
// The scene's way back to the garage. So far it answers "OnExit" by loading the garage scene.
#include "engine/Behaviour.h"

class GoToFirstScene : public engine::Behaviour {
public:
    GoToFirstScene();
    void OnExit();
    int exits = 0;
};
