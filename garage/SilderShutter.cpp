/*
 * Lets a finger drag a handle sideways and moves the shutter clip to match. The finger events only
 * track which finger holds the handle and set its world x; OnFrame reads the handle's screen
 * position and decides what follows. While held, the handle just drives the clip; once free, it
 * either opens the shutter or slides back. The shutter is paused at the start so that its own
 * playback does not compete with the drag.
 */
#include "garage/SilderShutter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Ray.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gestures/FingerGestures.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "garage/InstantiateCars.h"
#include "garage/ShutterClass.h"

engine::Ref<SilderShutter> SilderShutter::Instance;

SilderShutter::SilderShutter() { RegisterMessage("open_now", &SilderShutter::open_now); }

void SilderShutter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(dragObject);
    map.Remap(particles);
    map.Remap(cam);
    map.Remap(sc);
}

engine::Collider* SilderShutter::collider() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.get();
}

void SilderShutter::OnCreate() { Instance = this; }

void SilderShutter::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void SilderShutter::OnStart() {
    if (!dragObject) dragObject = gameObject();
    if (!cam) cam = GetComponentInParent<engine::Camera>();
    engine::Transform* parent = transform()->parent();
    // Searches from the parent, so the shutter can be a sibling of the slider or lie below one.
    if (!sc && parent) sc = parent->gameObject()->GetComponentInChildren<ShutterClass>(true);
    if (sc) sc->SetisPaused(true);
}

void SilderShutter::OnActivated() {
    using engine::FingerGestures;
    using engine::Vector2;
    // The handlers capture this, so the subscriptions must end before the object does. The tokens
    // are kept for that and reset in OnDeactivated.
    dragBegin_ = FingerGestures::OnFingerDragBegin.Subscribe(
        [this](int f, Vector2 p, Vector2 s) { OnFingerDragBegin(f, p, s); });
    dragMove_ = FingerGestures::OnFingerDragMove.Subscribe([this](int f, Vector2 p, Vector2 d) { OnFingerDragMove(f, p, d); });
    dragEnd_ = FingerGestures::OnFingerDragEnd.Subscribe([this](int f, Vector2 p) { OnFingerDragEnd(f, p); });
}

void SilderShutter::OnDeactivated() {
    dragBegin_.Reset();
    dragMove_.Reset();
    dragEnd_.Reset();
}

engine::GameObject* SilderShutter::PickObject(engine::Vector2 screenPoint) {
    if (!cam) return nullptr;
    const engine::Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider) return nullptr;
    return hit.collider->gameObject();
}

// Finds where the ray through the screen point crosses the plane z = 0. With origin z -10 and
// direction z 0.5, t is 20 and the point's z is -10 + 20 * 0.5 = 0. A ray almost parallel to the
// plane has no usable crossing, so its origin is returned.
engine::Vector3 SilderShutter::GetWorldPos(engine::Vector2 screenPoint) {
    if (!cam) return engine::Vector3::zero();
    const engine::Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    if (std::fabs(ray.direction.z) < 1e-6f) return ray.origin;
    const float t = -ray.origin.z / ray.direction.z;
    return ray.origin + ray.direction * t;
}

void SilderShutter::OnFingerDragBegin(int finger, engine::Vector2, engine::Vector2 startPosition) {
    // Only a drag that starts on the handle claims a finger; otherwise dragFingerIndex keeps its
    // value and the moves are ignored.
    if (dragObject && PickObject(startPosition) == dragObject.get()) dragFingerIndex = finger;
}

void SilderShutter::OnFingerDragMove(int finger, engine::Vector2 position, engine::Vector2) {
    if (finger != dragFingerIndex || !dragObject) return;
    engine::Transform* handle = dragObject->transform();
    engine::Vector3 p = handle->position();
    // Only x follows the finger; y and z stay, so the handle runs along a straight track.
    p.x = GetWorldPos(position).x;
    handle->SetPosition(p);
}

void SilderShutter::OnFingerDragEnd(int finger, engine::Vector2) {
    if (finger == dragFingerIndex) dragFingerIndex = -1;
}

// Opens without a drag, by message. Unlike the release path in OnFrame, it also asks
// InstantiateCars to select the newly available car.
void SilderShutter::open_now() {
    if (sc) sc->Play();
    if (InstantiateCars::Instance) InstantiateCars::Instance->SelectNewCarAvailable();
    engine::Destroy(gameObject());
}

void SilderShutter::OnFrame() {
    if (!cam || !dragObject) return;
    engine::Transform* handle = dragObject->transform();
    const engine::Vector3 screen = cam->WorldToScreenPoint(handle->position());
    const float width = static_cast<float>(engine::Screen::width());
    // Maps the screen width to three seconds of clip time: on a screen 1200 wide, a handle at x
    // 400 sets the clip to 1.0 s.
    if (particles && sc) sc->Setposition(screen.x / width * 3.0f);
    if (dragFingerIndex != -1) return;
    // Play continues from the clip time set above, so the shutter opens without a jump.
    if (screen.x > width / 2.0f) {
        if (sc) sc->Play();
        engine::Destroy(gameObject());
        return;
    }
    if (screen.x <= 0.0f) return;
    const float step = kSlideBackSpeed * engine::Time::deltaTime();
    // Stops at the edge instead of passing it. At 0.016 s a frame the step is 16 pixels, so x 100
    // becomes 84 and x 10 becomes 0.
    const float x = screen.x <= step ? 0.0f : screen.x - step;
    // Passing screen.z back keeps the depth, so the new x is computed at the handle's own distance
    // from the camera.
    const engine::Vector3 world = cam->ScreenToWorldPoint({x, screen.y, screen.z});
    engine::Vector3 p = handle->position();
    p.x = world.x;
    handle->SetPosition(p);
}
