#pragma once
// A start-line volume: a timed vehicle that enters it starts its race at that physics time.
#include <memory>

#include "ai/BaseCheckpointManager.h"

class BaseStartTimeCollider : public engine::Behaviour {
public:
    std::shared_ptr<BaseCheckpointManager::VehicleList> vehicles;
    engine::Ref<engine::Collider> _collider;   // the collider on this object, found at creation

    void OnTriggerEntered(engine::Collider* other);

protected:
    void OnCreate() override;
    void OnZoneEnter(engine::Collider* other) override { OnTriggerEntered(other); }
};
