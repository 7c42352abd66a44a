#pragma once
// Content data of a car's tank; no fuel behaviour here.
#include "engine/Behaviour.h"

class CarFuel : public engine::Behaviour {
public:
    float maxLiter = 0.0f;
    float currentLiter = 0.0f;
    float spendRate = 0.0f;
    float distantPassed = 0.0f;

protected:
    void OnStart() override;
};
