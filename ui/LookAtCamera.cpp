/*
 * Rotates its object a fraction of the way towards the main camera on every frame.
 */
#include "ui/LookAtCamera.h"

#include <algorithm>

#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

void LookAtCamera::OnFrame() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* t = transform();
    const engine::Vector3 toCamera = camera->transform()->position() - t->position();
    // A direction this short gives no usable rotation.
    if (toCamera.magnitude() <= 0.001f) return;
    // At speed 8, a 0.02 s frame turns 0.16 of the remaining way; a 0.2 s frame gives 1.6, clamped
    // to 1 so the turn ends on the target.
    const float factor = std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
    t->SetRotation(engine::Quaternion::Slerp(t->rotation(), engine::Quaternion::LookRotation(toCamera), factor));
}
