/*
 * Rotates towards the target by a clamped fraction per frame: speed 8 at 0.05 seconds covers 0.4
 * of the turn.
 */
#include "engine/ui/LookAtTarget.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void LookAtTarget::OnLateFrame() {
    if (!target) return;
    Vector3 dir = target->position() - transform()->position();
    // Almost coinciding positions give no usable direction, so the rotation stays.
    if (dir.magnitude() <= 0.001f) return;
    Quaternion look = Quaternion::LookRotation(dir);
    if (speed > 0.0f) transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), look, Mathf::Clamp01(speed * Time::deltaTime())));
    else transform()->SetRotation(look);
}

} // namespace engine
