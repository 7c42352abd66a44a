// The director's camera step: the stick moved by the buttons and drags, the camera body
// pulled after it (physically while the game runs), and the orbit of snapshot mode.
#include "race_view/cameras/Director.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UICamera.h"
#include "race_view/cameras/DroneMoves.h"
#include "session/GameSession.h"

using engine::Transform;
using engine::Vector3;

namespace {
using drone::kTiny;
// The gap between the two limits stops the button from flickering at the edge. At a distance of
// 3.3 it keeps whatever state it had.
constexpr float kLinkShowWithin = 3.2f;
constexpr float kLinkDropBeyond = 3.4f;
}

// Advances the clock as well as reading it, so it must run once per step: a second call at once
// would return about zero. With lastRealtime at 12.00 and now at 12.02 the step is 0.02.
float Director::TimedStep() {
    const float now = engine::Time::realtimeSinceStartup();
    deltaTime = now - lastRealtime;
    lastRealtime = now;
    lastStepFrame_ = engine::Time::frameCount();
    return deltaTime;
}

void Director::OnPhysicsStep() { CameraStep(TimedStep()); }

void Director::OnFrame() {
    // Takes over while the game is frozen and physics steps stop. The frame check prevents a
    // double move when a physics step already ran in this frame.
    if (engine::Time::timeScale() == 0.0f && lastStepFrame_ != engine::Time::frameCount()) CameraStep(TimedStep());
    // Done after the step, so a linked camera takes the stick's new pose in the same frame.
    if (_link && targetCam && SelfieStickObject)
        targetCam->SetPositionAndRotation(SelfieStickObject->position(), SelfieStickObject->rotation());
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) engine::UICamera::SetSelectedObject(nullptr);
}

void Director::MoveWithCollision(Transform* obj, Vector3 m) const { drone::MoveWithCollision(obj, m, colliderRadius, mask); }

// The countdown comes first, so a single step ends even when the camera is gone. The stick must
// move before the body, which is pulled toward the stick's new pose.
void Director::CameraStep(float dt) {
    drone::CountDownStep(pauseFor, dt, connected());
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
    // Five units per second for an input of 1: moveVector.x = 1 with dt = 0.02 moves the stick 0.1
    // along camRight.
    const Vector3 t = (camUp * moveVector.y + camRight * moveVector.x + targetCam->forward() * moveVector.z) * (dt * 5.0f);
    if (t.sqrMagnitude() >= kTiny) MoveWithCollision(stick, t);
    const engine::Vector2 r = rotateVector;
    // Serves both modes: as the actual shift when looking at the car, and otherwise only as the
    // test for turning input.
    const Vector3 o = (stick->up() * r.y + stick->right() * r.x) * (dt * 5.0f);
    if (_shouldLookAt) {
        if (o.sqrMagnitude() >= kTiny) {
            // Shifting sideways and then aiming again makes the stick circle the point instead of
            // turning on the spot.
            MoveWithCollision(stick, o);
            if (_link) stick->LookAt(LookAtPoint());
        }
    } else if (o.sqrMagnitude() >= kTiny) {
        stick->Rotate(Vector3::up(), rotationSpeed * r.x * dt, engine::Space::Self);
        stick->Rotate(Vector3::right(), -rotationSpeed * r.y * dt, engine::Space::Self);
    }
    // An unlinked stick is aimed on every step, even without input, because the car may have
    // moved. A linked one is aimed only after turning input.
    if (_shouldLookAt && !_link) stick->LookAt(LookAtPoint());
}

void Director::DriveBody(float dt) {
    drone::PullBody(targetCam.get(), SelfieStickObject.get(), *rig, dt, _link, colliderRadius, mask);
}

void Director::AutoRotate(float dt) {
    if (!autoRotateCamera) return;
    // The car's position is read anew on each step, so the orbit travels with a moving car.
    engine::GameObject* car = session ? session->PlayerCar() : nullptr;
    if (!car) return;
    drone::Orbit(targetCam.get(), *rig, autoRotateCameraPos, rotateVector, car->transform()->position(), autoRotateDistance, dt);
}

// Going out of range also breaks the link, since the button that would undo it disappears. Showing
// the button again does not restore the link.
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
