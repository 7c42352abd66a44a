/*
 * Registers the start of a race when a vehicle's collider enters the trigger, provided the object
 * has a collider of its own and the vehicle is in the shared list; without a checkpoint manager
 * nothing happens.
 */
#include "ai/BaseStartTimeCollider.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void BaseStartTimeCollider::OnCreate() { _collider = GetComponent<engine::Collider>(); }

void BaseStartTimeCollider::OnTriggerEntered(engine::Collider* other) {
    engine::Rigidbody* vehicle = VehicleOfCollider(other);
    if (!_collider || !vehicle || !vehicles) return;
    const bool listed = std::any_of(vehicles->begin(), vehicles->end(),
                                    [vehicle](const engine::Ref<engine::Rigidbody>& v) { return v.get() == vehicle; });
    if (!listed) return;
    if (BaseCheckpointManager* manager = BaseCheckpointManager::instance())
        manager->RegisterStartOfRace(vehicle, engine::Time::fixedTime());
}
