#pragma once
// A checkpoint volume: reports the timed vehicles that enter it to the checkpoint manager.
#include <memory>

#include "ai/BaseCheckpointManager.h"

class BaseCheckpoint : public engine::Behaviour {
public:
    std::shared_ptr<BaseCheckpointManager::VehicleList> vehicles;
    engine::Ref<engine::Collider> _collider;   // the collider on this object, found at creation

    void OnTriggerEntered(engine::Collider* other);

protected:
    void OnCreate() override;
    void OnZoneEnter(engine::Collider* other) override { OnTriggerEntered(other); }
};

class Checkpoint : public BaseCheckpoint {};
