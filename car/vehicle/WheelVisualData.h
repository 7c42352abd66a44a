#pragma once
// What the visuals keep of one wheel between frames.
#include "engine/Vector3.h"

struct WheelVisualData {
    float colliderOffset = 0.0f;
    float skidmarkOffset = 0.0f;
    engine::Vector3 wheelVelocity = engine::Vector3::zero();
    engine::Vector3 groundSpeed = engine::Vector3::zero();
    float angularVelocity = 0.0f;
    float lastSuspensionForce = 0.0f;
    float suspensionStress = 0.0f;
    int lastSkidmark = -1;
    float skidmarkTime = 0.0f;
    float skidSmokeTime = 0.0f;
    engine::Vector3 skidSmokePos = engine::Vector3::zero();
    float skidSmokeIntensity = 0.0f;
    float skidValue = 0.0f;
    float health = 0.0f;
    const void* markSet = nullptr;   // the mesh the open mark belongs to
};
