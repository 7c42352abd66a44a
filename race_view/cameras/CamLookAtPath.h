/*
 * Declares the orbit camera's settings together with its running state. OnStart seeds the angles x
 * and y from the camera's own rotation, and OnLateFrame updates them while a lookTarget is set.
 */
#pragma once
// An orbit camera steered by another object's rotation, with wheel zoom.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Rigidbody; }

class CamLookAtPath : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> lookTarget;
    // The wanted distance, moved by the wheel within distMinLimit and distMaxLimit; dist follows
    // it smoothly and is the one used for placing.
    float distance = 10.0f;
    int xSpeed = 5;
    float ySpeed = 2.5f;
    float distSpeed = 10.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distMinLimit = 5.0f;
    float distMaxLimit = 50.0f;
    float orbitDamping = 4.0f;
    float distDamping = 4.0f;
    float x = 0.0f;
    float y = 0.0f;
    float dist = 10.0f;
    engine::Ref<engine::Rigidbody> rigidbody;

    static float ClampAngle(float a, float min, float max);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
};
