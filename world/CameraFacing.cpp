/*
 * Turns or moves transforms to suit a camera or target, with each class working on its own object.
 * billboard and LookAtTolmekCamera look up their cameras by name at the start, whereas
 * MoveToMainCamera tries again each frame until the camera is found.
 */
#include "world/CameraFacing.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race_view/cameras/ReplayCamera.h"
#include "session/GameSession.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

Transform* Named(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->transform() : nullptr;
}

void Face(Transform& t, Vector3 direction) {
    // A direction this short cannot be normalised reliably, so the object keeps its present
    // rotation.
    if (direction.magnitude() > 0.00001f) t.SetForward(direction.normalized());
}

} // namespace

void billboard::OnStart() {
    _transform = transform();
    mainCamera = Named("MainCamera");
    mainConeCamera = Named("MainConeCamera");
}

void billboard::OnLateFrame() {
    if (!mainCamera) {
        SetEnabled(false);
        return;
    }
    Transform* self = _transform ? _transform.get() : transform();
    forward = self->position() - mainCamera->position();
    if (mainConeCamera && GameSession::timeScale() == 0.0f) forward = self->position() - mainConeCamera->position();
    const float length = forward.magnitude();
    if (length > 0.00001f) forward /= length;
    else forward = Vector3::zero();
    Face(*self, forward);
}

void LookAtTolmekCamera::OnStart() {
    if (!targetCamera) targetCamera = Named(tolmekCameraName);
}

void LookAtTolmekCamera::OnFrame() {
    GameSession* session = GameSession::Instance.get();
    if (session && session->isReplayPlaying) {
        // Uses the replay camera's view direction and not its position, so objects turn the same
        // way wherever they stand in the picture.
        if (ReplayCamera* replay = session->replayCamera.get()) Face(*transform(), -replay->transform()->forward());
        return;
    }
    if (targetCamera) transform()->LookAt(targetCamera.get());
}

void LookAtTheTargetVisible::OnAwake() { lastRealtime = engine::Time::realtimeSinceStartup(); }

void LookAtTheTargetVisible::OnFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    // Counts real time, so a changed or stopped game time scale does not affect the pace. The
    // initial 2 seconds exceed the 0.1 limit, so the first frame turns at once; later, with frames
    // of 0.03 s, every fourth one does (0.12).
    elapsed += now - lastRealtime;
    lastRealtime = now;
    if (elapsed <= 0.1f) return;
    if (target) transform()->LookAt(target.get());
    elapsed = 0.0f;
}

void MoveToMainCamera::TryAttach() {
    if (done_) return;
    Transform* camera = Named("MainCamera");
    if (!camera) return;
    // The parent comes first, because the zero position and identity rotation set next are
    // relative to it.
    transform()->SetParent(camera, false);
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(engine::Quaternion::identity());
    // Stops a further attach should another frame arrive before the removal takes effect.
    done_ = true;
    engine::Destroy(this);
}

void MoveCameraToCharacter::OnFrame() {
    if (Target) transform()->SetPosition(Target->transform()->position());
}
