#pragma once
// Tells the visuals when the car is on grass, and shows the dirt projector on sand and snow.
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class CarVisuals;

class SkidChange : public engine::Behaviour {
public:
    static constexpr engine::Color kSnowDirt{158.0f / 255.0f, 170.0f / 255.0f, 178.0f / 255.0f, 217.0f / 255.0f};
    static constexpr engine::Color kSandDirt{204.0f / 255.0f, 120.0f / 255.0f, 66.0f / 255.0f, 200.0f / 255.0f};

    engine::Ref<CarVisuals> carVisuals;
    bool onGrass = false;

    SkidChange();
    // Written by the levels' grass zones.
    void OnGrass(bool on);
    void ApplySandAndSnow();

    void OnStart() override;
};
