#include "ai/BaseStartTimeCollider.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void BaseStartTimeCollider::OnZoneEnter(engine::Collider* other) {
    engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body) return;
    std::erase_if(vehicles, [](const engine::Ref<engine::Rigidbody>& r) { return !r; });
    if (std::find(vehicles.begin(), vehicles.end(), engine::Ref<engine::Rigidbody>(body)) == vehicles.end())
        vehicles.emplace_back(body);
}
