// The director's camera step: the stick moved by the buttons and drags, the camera body
// pulled after it (physically while the game runs), and the orbit of snapshot mode.
#include "race_view/cameras/Director.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UICamera.h"
#include "menus/Settings.h"
#include "session/GameSession.h"

using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kTiny = 1e-10f;
constexpr float kLinkShowWithin = 3.2f;
constexpr float kLinkDropBeyond = 3.4f;
}

float Director::TimedStep() {
    const float now = engine::Time::realtimeSinceStartup();
    deltaTime = now - lastRealtime;
    lastRealtime = now;
    lastStepFrame_ = engine::Time::frameCount();
    return deltaTime;
}

void Director::OnPhysicsStep() { CameraStep(TimedStep()); }

void Director::OnFrame() {
    if (engine::Time::timeScale() == 0.0f && lastStepFrame_ != engine::Time::frameCount()) CameraStep(TimedStep());
    if (_link && targetCam && SelfieStickObject)
        targetCam->SetPositionAndRotation(SelfieStickObject->position(), SelfieStickObject->rotation());
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) engine::UICamera::SetSelectedObject(nullptr);
}

void Director::MoveWithCollision(Transform* obj, Vector3 m) const {
    if (!obj || m.sqrMagnitude() < kTiny) return;
    const Vector3 from = obj->position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, m.normalized(), hit, m.magnitude() + colliderRadius, mask)) {
        obj->SetPosition(from + m);
        return;
    }
    const Vector3 n = hit.normal;
    const Vector3 slid = m - n * Vector3::Dot(m, n);
    if (slid.sqrMagnitude() < kTiny) return;
    if (engine::Physics::Raycast(from, slid.normalized(), hit, slid.magnitude() + colliderRadius, mask)) return;
    obj->SetPosition(from + slid);
}

void Director::CameraStep(float dt) {
    if (pauseFor > 0.0f) {
        pauseFor -= dt;
        if (pauseFor < 0.0f && !connected()) {
            GameSession::SetTimeScale(0.0f);
            Settings::DirectorTimeScale = 0.0f;
        }
    }
    if (!targetCam) return;
    if (!rig) Debug::LogError("rig is null");
    else if (SelfieStickObject) {
        MoveStick(dt);
        DriveBody(dt);
        AutoRotate(dt);
    }
    LinkButtonByDistance();
}

void Director::MoveStick(float dt) {
    Transform* stick = SelfieStickObject.get();
    const Vector3 t = (camUp * moveVector.y + camRight * moveVector.x + targetCam->forward() * moveVector.z) * (dt * 5.0f);
    if (t.sqrMagnitude() >= kTiny) MoveWithCollision(stick, t);
    const engine::Vector2 r = rotateVector;
    const Vector3 o = (stick->up() * r.y + stick->right() * r.x) * (dt * 5.0f);
    if (_shouldLookAt) {
        if (o.sqrMagnitude() >= kTiny) {
            MoveWithCollision(stick, o);
            if (_link) stick->LookAt(LookAtPoint());
        }
    } else if (o.sqrMagnitude() >= kTiny) {
        stick->Rotate(Vector3::up(), rotationSpeed * r.x * dt, engine::Space::Self);
        stick->Rotate(Vector3::right(), -rotationSpeed * r.y * dt, engine::Space::Self);
    }
    if (_shouldLookAt && !_link) stick->LookAt(LookAtPoint());
}

void Director::DriveBody(float dt) {
    Transform* stick = SelfieStickObject.get();
    Transform* body = targetCam.get();
    const Vector3 v = rig->velocity();
    if (engine::Time::timeScale() == 0.0f) {
        MoveWithCollision(body, (stick->position() - body->position()) * (dt * 5.0f));
        body->SetRotation(engine::Quaternion::Slerp(body->rotation(), stick->rotation(), dt * 3.0f));
        return;
    }
    if (_link) return;
    rig->SetAngularVelocity(Vector3::Cross(body->forward(), stick->forward()) * 10.0f +
                            Vector3::Cross(body->right(), stick->right()) * 10.0f);
    rig->AddForce((stick->position() - body->position()) * 3.0f - v * 0.1f, engine::ForceMode::VelocityChange);
}

void Director::AutoRotate(float dt) {
    if (!autoRotateCamera || engine::Time::timeScale() <= 0.0f) return;
    Transform* body = targetCam.get();
    engine::GameObject* car = session ? session->PlayerCar() : nullptr;
    if (!car) return;
    const engine::Vector2 r = rotateVector;
    autoRotateCameraPos += (body->up() * r.y + body->right() * r.x) * (dt * 5.0f);
    const Vector3 carPos = car->transform()->position();
    Vector3 dir = autoRotateCameraPos - carPos;
    dir = dir.magnitude() < 0.00001f ? Vector3::zero() : dir.normalized();
    autoRotateCameraPos = carPos + dir * autoRotateDistance;
    rig->AddForce((autoRotateCameraPos - body->position()) * 2.0f - rig->velocity() * 0.1f, engine::ForceMode::VelocityChange);
}

void Director::LinkButtonByDistance() {
    engine::GameObject* button = linkButton.get();
    if (!button) return;
    const float d = Vector3::Distance(targetCam->position(), LookAtPoint());
    if (d < kLinkShowWithin && !_shouldPlay && !button->activeSelf()) {
        button->SetActive(true);
    } else if (d > kLinkDropBeyond && button->activeSelf()) {
        button->SetActive(false);
        Setlink(false);
    }
}
