/*
 * Turns a car's pass through a zone into a speed check, a recorded fine, a flash and an optional
 * picture. SpeedCameraTrigger finds the car's body and sends it by message to the parent object,
 * where CheckCarSpeed measures the speed and stores the fine on the car's own CarSpeedFines. The
 * light's enabled state tells OnFrame whether a flash is running, and the screenshot routine ends
 * the camera's use.
 */
#include "race_view/challenges/SpeedCamera.h"

#include <cstdio>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "race_view/challenges/CarSpeedFines.h"

// The string must match the one SpeedCameraTrigger sends.
SpeedCamera::SpeedCamera() { RegisterMessage("CheckCarSpeed", &SpeedCamera::CheckCarSpeed); }

void SpeedCamera::OnStart() {
    if (light) light->SetEnabled(false);
    view.clear();
}

void SpeedCamera::CheckCarSpeed(engine::GameObject* car) {
    auto* fines = car ? car->GetComponent<CarSpeedFines>() : nullptr;
    if (!fines || !fines->enabled()) return;
    const float now = engine::Time::time();
    // Keeps a car with several colliders from being checked for each of them. After a check at
    // 10.0, one at 10.1 is ignored and one at 10.25 counts. A time of 0 means not checked yet. The
    // stamp sits on the car, so other speed cameras share it.
    if (fines->lastFineTime != 0.0f && now - fines->lastFineTime < kRecheckTime) return;
    fines->lastFineTime = now;
    auto* body = car->GetComponent<engine::Rigidbody>();
    if (!body) return;
    const engine::Vector3 v = body->velocity();
    const engine::Vector2 planar{engine::Vector3::Dot(v, car->transform()->forward()),
                                 engine::Vector3::Dot(v, car->transform()->right())};
    const float kmh = planar.magnitude() * 3.6f;
    // Driving exactly at the limit is not fined.
    if (kmh <= speed) return;
    fines->fines.push_back({kmh});
    if (light) light->SetEnabled(true);
    // A new fine during a flash restarts its time.
    onTime = 0.0f;
    if (takePhoto) {
        if (camera) camera->SetEnabled(true);
        StartRoutine(TakeScreenshot());
    }
}

engine::Routine SpeedCamera::TakeScreenshot() {
    const float started = engine::Time::realtimeSinceStartup();
    // The picture is taken once the frame has been drawn; the logged duration includes this wait.
    co_await engine::WaitForEndOfFrame();
    std::shared_ptr<engine::Texture2D> picture = engine::ScreenCapture::CaptureScreenshotAsTexture();
    char took[32];
    std::snprintf(took, sizeof took, "%.3f", static_cast<double>(engine::Time::realtimeSinceStartup() - started));
    Debug::Log(std::string("Taking screenshot took ") + took + " seconds", this);
    if (picture) view.push_back(std::move(picture));
    if (camera) camera->SetEnabled(false);
}

void SpeedCamera::OnFrame() {
    if (!light || !light->enabled()) return;
    onTime += engine::Time::deltaTime();
    if (onTime > kFlashTime) light->SetEnabled(false);
}

void SpeedCamera::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(light);
    map.Remap(camera);
}

void SpeedCameraTrigger::OnZoneEnter(engine::Collider* other) {
    if (!other || !parent) return;
    engine::Transform* t = other->transform();
    while (t && !t->gameObject()->GetComponent<engine::Rigidbody>() && t->parent()) t = t->parent();
    // The climb can end at the topmost object without having met a Rigidbody, so the result is
    // tested again.
    if (!t || !t->gameObject()->GetComponent<engine::Rigidbody>()) return;
    parent->SendMessage("CheckCarSpeed", engine::Value(t->gameObject()), engine::SendMessageOptions::DontRequireReceiver);
}
