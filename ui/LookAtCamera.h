#pragma once
// Turns its object smoothly towards the main camera.
#include "engine/Behaviour.h"

class LookAtCamera : public engine::Behaviour {
public:
    float speed = 8.0f;

protected:
    void OnFrame() override;
};
