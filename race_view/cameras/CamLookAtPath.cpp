/*
 * Orbits the target in the late frame step: the angles come from lookTarget, the wheel sets the
 * wanted distance, and the camera is then placed behind its smoothed rotation. Without a
 * lookTarget the angles keep their last values.
 */
#include "race_view/cameras/CamLookAtPath.h"

#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Brings the angle into range by whole turns, or returns the nearer limit if none fits. For -20 to
// 80, an input of 200 goes to -160 and back to 200; 200 - 30 is 170, below 180, so the result is
// 80.
float CamLookAtPath::ClampAngle(float a, float min, float max) {
    while (max < min) max += 360.0f;
    while (a > max) a -= 360.0f;
    while (a < min) a += 360.0f;
    if (a <= max) return a;
    return a - (min + max) * 0.5f < 180.0f ? max : min;
}

void CamLookAtPath::OnCreate() { rigidbody = GetComponent<engine::Rigidbody>(); }

void CamLookAtPath::OnStart() {
    const Vector3 angles = transform()->eulerAngles();
    // x holds the turn about the vertical axis and y the tilt, hence the crossed assignment here
    // and in Euler(y, x, 0) later.
    x = angles.y;
    y = angles.x;
    if (rigidbody) rigidbody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

void CamLookAtPath::OnLateFrame() {
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    if (lookTarget) {
        const Quaternion steer = lookTarget->transform()->rotation();
        x = steer.x * static_cast<float>(xSpeed);
        y = steer.y * ySpeed;
    }
    distance = Mathf::Clamp(distance - engine::Input::GetAxis("Mouse ScrollWheel") * distSpeed, distMinLimit, distMaxLimit);
    dist = Mathf::Lerp(dist, distance, Mathf::Clamp01(distDamping * dt));
    engine::Transform* self = transform();
    const Quaternion rotation = Quaternion::Slerp(self->rotation(), Quaternion::Euler(y, x, 0.0f), dt * orbitDamping);
    self->SetRotation(rotation);
    self->SetPosition(target->transform()->position() + rotation * Vector3(0.0f, 0.0f, -dist));
}
