/*
 * Feeds a flame chain with points as a burning object travels. lastOnFirePos carries the state
 * between frames, and exactly zero in it means that no position has been recorded yet.
 */
#include "world/ObjectFlameCreator.h"

#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "engine/Transform.h"
#include "world/BackedSkinnedFlame.h"

using engine::Vector3;

// A radius of 0.4 and a suspension distance of 0.2 give (0.4 + 0.1) × 0.5 = 0.25.
float ObjectFlameCreator::Drop() const {
    const CarWheel* wheel = carWheel.get();
    const Halvori4::WheelCollider* collider = wheel ? wheel->getWheelCollider() : nullptr;
    if (!collider) return 0.0f;
    return (collider->m_Radius + collider->m_SuspensionDistance * 0.5f) * 0.5f;
}

void ObjectFlameCreator::OnFrame() {
    if (!onFire) return;
    const Vector3 position = transform()->position();
    // Written as a negated "greater than" so that a NaN distance returns too.
    if (!(Vector3::Distance(position, lastOnFirePos) > creationDist)) return;
    // The first position is only recorded: no piece is laid until the object has moved
    // creationDist on from it.
    const bool first = lastOnFirePos.x == 0.0f && lastOnFirePos.y == 0.0f && lastOnFirePos.z == 0.0f;
    if (!first) {
        if (!instance) instance = BackedSkinnedFlame::CreateInstance();
        if (BackedSkinnedFlame* chain = instance.get()) chain->FireItUp(position - Vector3(0.0f, Drop(), 0.0f));
    }
    lastOnFirePos = position;
}

void ObjectFlameCreator::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carWheel);
    map.Remap(instance);
}
