#pragma once
// The scene's way back to the garage: "OnExit" loads the garage scene and records that the
// player left the session.
#include "engine/Behaviour.h"

class GoToFirstScene : public engine::Behaviour {
public:
    GoToFirstScene();
    void OnExit();
    int exits = 0;
};
