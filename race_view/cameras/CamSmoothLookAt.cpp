/*
 * A free camera that keeps turning towards its target while input axes move it. Movement goes into
 * the goal m_Pos, zoom into the goal m_fov, and CustomLateUpdate eases the real position and field
 * of view after them. HoldHere sets the position goal anew on start and on activation, and
 * deactivation gives the camera back the field of view saved in OnStart.
 */
#include "race_view/cameras/CamSmoothLookAt.h"

#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Mathf;
using engine::Vector3;

void CamSmoothLookAt::SetTarget(engine::GameObject* object) {
    _target = object;
    // The body is looked up together with the target, so one added to the object later is missed
    // until SetTarget is called again.
    target_rigidbody = object ? object->GetComponent<engine::Rigidbody>() : nullptr;
}

engine::Rigidbody* CamSmoothLookAt::rigidbody() {
    if (!rigidbodyLooked_) {
        _rigidbody = GetComponent<engine::Rigidbody>();
        rigidbodyLooked_ = true;
    }
    return _rigidbody.get();
}

void CamSmoothLookAt::HoldHere() {
    engine::Transform* self = transform();
    // The goal lies one unit up and two units behind the present place, so the camera drifts there
    // when no axis is pressed.
    m_Pos = self->position() + Vector3::up() - self->forward() * 2.0f;
}

void CamSmoothLookAt::OnStart() {
    HoldHere();
    m_Camera = GetComponent<engine::Camera>();
    if (m_Camera) m_fov = m_savedFov = m_Camera->fieldOfView;
    if (engine::Rigidbody* body = rigidbody()) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

void CamSmoothLookAt::OnActivated() {
    HoldHere();
    // m_Camera is found in OnStart, so an activation before that leaves the zoom goal alone.
    if (m_Camera) m_fov = m_Camera->fieldOfView;
}

void CamSmoothLookAt::OnDeactivated() {
    if (m_Camera) m_Camera->fieldOfView = m_savedFov;
}

void CamSmoothLookAt::CustomLateUpdate() {
    if (!_target) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* self = transform();
    const Vector3 look = target_rigidbody ? target_rigidbody->worldCenterOfMass() : _target->transform()->position();
    const float s = moveSpeed * dt;
    Vector3 flatForward = self->forward();
    // Levels the forward direction so that "Forwards" does not change the height when the camera
    // looks down.
    flatForward.y = 0.0f;
    flatForward = flatForward.normalized();
    m_Pos += self->right() * engine::Input::GetAxis("Sideways") * s;
    m_Pos += self->up() * engine::Input::GetAxis("Upwards") * s;
    m_Pos += flatForward * engine::Input::GetAxis("Forwards") * s;
    self->SetPosition(Vector3::Lerp(self->position(), m_Pos, Mathf::Clamp01(moveDamping * dt)));
    const Vector3 toLook = look - self->position();
    // A zero vector has no direction to turn to, so the rotation is kept when the camera sits
    // exactly on the look point.
    if (toLook.sqrMagnitude() > 0.0f)
        self->SetRotation(engine::Quaternion::Slerp(self->rotation(), engine::Quaternion::LookRotation(toLook), dt * damping));
    if (!m_Camera) return;
    // The limits apply to the goal, so scrolling on past an end builds up nothing that has to be
    // scrolled back.
    m_fov = Mathf::Clamp(m_fov - engine::Input::GetAxis("Mouse ScrollWheel") * fovSensitivity, minFov, maxFov);
    m_Camera->fieldOfView = Mathf::Lerp(m_Camera->fieldOfView, m_fov, Mathf::Clamp01(fovDamping * dt));
}
