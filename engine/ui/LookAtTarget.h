#pragma once
// Turns its object towards a target each late frame (smoothly with a speed, at once without).
#include "engine/Behaviour.h"

namespace engine {

class LookAtTarget : public Behaviour {
public:
    int level = 0;
    Ref<Transform> target;
    float speed = 8.0f;
protected:
    void OnLateFrame() override;
};

} // namespace engine
