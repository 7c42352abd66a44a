/*
 * Turns a collider entering a checkpoint volume into a crossing: it finds the vehicle's body,
 * checks it against the shared vehicle list and passes it to the manager with this volume's
 * collider.
 */
#include "ai/BaseCheckpoint.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

bool Listed(const std::shared_ptr<BaseCheckpointManager::VehicleList>& list, const engine::Rigidbody* body) {
    return body && list &&
           std::any_of(list->begin(), list->end(), [body](const engine::Ref<engine::Rigidbody>& v) { return v.get() == body; });
}

} // namespace

void BaseCheckpoint::OnCreate() { _collider = GetComponent<engine::Collider>(); }

void BaseCheckpoint::OnTriggerEntered(engine::Collider* other) {
    engine::Rigidbody* vehicle = VehicleOfCollider(other);
    if (!_collider || !Listed(vehicles, vehicle)) return;
    // The manager can be null while the application quits.
    if (BaseCheckpointManager* manager = BaseCheckpointManager::instance())
        manager->RegisterCheckpoint(vehicle, _collider.get());
}
