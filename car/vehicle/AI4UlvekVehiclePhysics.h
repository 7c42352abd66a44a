#pragma once
// The computer driver's controller: asks its racing AI for inputs every physics step and
// writes them into the car, choosing forward or reverse gear at walking pace.
#include "ai/ProRacingAI.h"
#include "car/vehicle/CarExternalInput.h"

class AI4UlvekVehiclePhysics : public CarExternalInput {
public:
    ProRacingAI AI;
    ProRacingAI::InputParameters p;
    bool applyInput = true;

    ProRacingAI& GetAI() { return AI; }

    void OnCreate() override;
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
