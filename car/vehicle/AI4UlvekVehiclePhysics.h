#pragma once
// The computer driver's controller: asks its racing AI for inputs every physics step and
// writes them into the car, choosing forward or reverse gear at walking pace.
#include "ai/ProRacingAI.h"
#include "ai/RacingAIProvider.h"
#include "car/vehicle/CarExternalInput.h"

class AI4UlvekVehiclePhysics : public CarExternalInput, public RacingAIProvider {
public:
    ProRacingAI AI;
    ProRacingAI::InputParameters p;
    bool applyInput = true;

    ProRacingAI& GetAI() { return AI; }
    ProRacingAI* GetAI() const override { return const_cast<ProRacingAI*>(&AI); }

    void OnCreate() override;
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
