/*
 * Three independent components that set their own transform in the late frame step: one turns
 * gradually toward a target, one copies a target's rotation at an offset, one faces down.
 */
#include "race_view/cameras/LookAtRealTarget.h"

#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Quaternion;
using engine::Vector3;

void LookAtRealTarget::OnAwake() { lastRealtime = engine::Time::realtimeSinceStartup(); }

float LookAtRealTarget::getRealDeltaTime() {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - lastRealtime;
    lastRealtime = now;
    return elapsed;
}

void LookAtRealTarget::OnLateFrame() {
    if (!target) return;
    engine::Transform* self = transform();
    const float now = engine::Time::realtimeSinceStartup();
    const Vector3 d = target->transform()->position() - self->position();
    // A zero offset has no direction to look along. Otherwise 0.02 s at damping 1 covers 2% of the
    // remaining turn.
    if (d.sqrMagnitude() > 0.0f)
        self->SetRotation(Quaternion::Slerp(self->rotation(), Quaternion::LookRotation(d), (now - lastRealtime) * damping));
    lastRealtime = now;
}

void CamLookAtTarget::OnLateFrame() {
    if (!target) return;
    engine::Transform* t = target->transform();
    transform()->SetRotation(t->rotation());
    // The offset follows the world axes and does not turn with the target; the defaults give (10,
    // 5, 10).
    transform()->SetPosition(t->position() + Vector3(distance, height, distance));
}

void AlwaysLookDown::OnLateFrame() { transform()->SetRotation(Quaternion::LookRotation(Vector3::down())); }
