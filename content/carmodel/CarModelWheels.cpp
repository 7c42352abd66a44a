/*
 * Copies the steering and rolling of the car's wheel colliders onto the model's wheels in the late
 * part of each frame. Colliders are matched to pivots by position, once, on first need, and then
 * cached. Pivots, spinners, spin angles and colliders share one index per wheel, so their orders
 * must agree. If the first late frame does the search and finds no collider, the component
 * switches itself off.
 */
#include "content/carmodel/CarModelWheels.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/Halvori4WheelCollider.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace content {

void CarModelWheels::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& p : pivots) map.Remap(p);
    for (auto& s : spinners) map.Remap(s);
    for (auto& c : colliders_) map.Remap(c);
}

void CarModelWheels::FindColliders() {
    // Set before the search, so an unsuccessful one is not repeated.
    searched_ = true;
    const auto found = gameObject()->GetComponentsInChildren<Halvori4::WheelCollider>(true);
    for (std::size_t i = 0; i < pivots.size(); ++i) {
        engine::Transform* pivot = pivots[i].get();
        if (!pivot) continue;
        const engine::Vector3 at = transform()->InverseTransformPoint(pivot->position());
        float best = 1.0f;   // a collider more than a metre away belongs to no wheel of the model
        for (Halvori4::WheelCollider* c : found) {
            const engine::Vector3 mount = transform()->InverseTransformPoint(c->transform()->position());
            // Height is left out, so suspension travel cannot spoil the match: a collider 0.1 m
            // aside and 0.3 m higher counts as 0.1 m away.
            const float d = (engine::Vector3(mount.x, 0, mount.z) - engine::Vector3(at.x, 0, at.z)).magnitude();
            if (d < best) best = d, colliders_[i] = engine::Ref<Halvori4::WheelCollider>(c);
        }
    }
}

// May be called before the first late frame, as it runs the search itself. An index outside 0 to 3
// gives null.
Halvori4::WheelCollider* CarModelWheels::Collider(int wheel) {
    if (!searched_) FindColliders();
    return wheel >= 0 && wheel < 4 ? colliders_[static_cast<std::size_t>(wheel)].get() : nullptr;
}

void CarModelWheels::OnLateFrame() {
    if (!searched_) {
        FindColliders();
        // A model without colliders (the garage's) has nothing to follow.
        if (std::none_of(colliders_.begin(), colliders_.end(), [](const auto& c) { return c.get() != nullptr; })) {
            SetEnabled(false);
            return;
        }
    }
    const float dt = engine::Time::deltaTime();
    constexpr float kRadToDeg = 57.29578f;
    for (int i = 0; i < 4; ++i) {
        Halvori4::WheelCollider* c = Collider(i);
        if (!c) continue;
        const auto k = static_cast<std::size_t>(i);
        if (engine::Transform* pivot = pivots[k].get()) pivot->SetLocalRotation(engine::Quaternion::Euler(0.0f, c->steerAngle(), 0.0f));
        // Turns radians per second into degrees for this frame: 20 rad/s over 0.02 s adds about
        // 22.9. The remainder keeps the angle small enough for float precision; it keeps its sign,
        // so a wheel rolling backwards counts down below zero.
        spin[k] = std::fmod(spin[k] + c->angularVelocity() * kRadToDeg * dt, 360.0f);
        if (engine::Transform* s = spinners[k].get()) s->SetLocalRotation(engine::Quaternion::Euler(spin[k], 0.0f, 0.0f));
    }
}

} // namespace content
