/*
 * Turns a camera smoothly toward a target's centre of mass, then places it along its own view
 * axis, measured from an anchor object. Turning comes first because the position is computed from
 * the new forward vector; with no anchor linked, the camera only turns. The ball version takes
 * height and distance from player preferences, can rise while a car blocks the view, and ends by
 * passing its position to the obstacle probe. The cone version uses its plain fields and has
 * neither the block test nor the probe.
 */
#include "race_view/cameras/CamSmoothLookAtFromPos.h"

#include <algorithm>

#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race_view/cameras/CameraObstruct.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// A look point at the camera's own position gives no direction, so the rotation is kept. `t` is
// the share of the remaining turn: damping 6 and a 0.02 s frame give 0.12.
void TurnToward(engine::Transform* self, Vector3 look, float t) {
    const Vector3 d = look - self->position();
    if (d.sqrMagnitude() <= 0.0f) return;
    self->SetRotation(engine::Quaternion::Slerp(self->rotation(), engine::Quaternion::LookRotation(d), t));
}

// `looked` records that the search was made, not that it succeeded, so an object without a body is
// searched once.
engine::Rigidbody* OwnBody(engine::Behaviour* self, engine::Ref<engine::Rigidbody>& cache, bool& looked) {
    if (!looked) {
        cache = self->GetComponent<engine::Rigidbody>();
        looked = true;
    }
    return cache.get();
}

void FreezeRotation(engine::Rigidbody* body) {
    if (body) body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

} // namespace

void CamSmoothLookAtFromPos::OnCreate() {
    transform_ = transform();
    carbodyLayer = engine::LayerMask::NameToLayer("carbody");
    posY = positionY;
    obsLayersInt = CameraObstruct::LayerBits(obsLayers);
    SetCameraHeight();
    SetCameraDistance();
}

void CamSmoothLookAtFromPos::OnStart() { FreezeRotation(rigidbody()); }

engine::Rigidbody* CamSmoothLookAtFromPos::rigidbody() { return OwnBody(this, _rigidbody, rigidbodyLooked_); }

void CamSmoothLookAtFromPos::SetTarget(engine::GameObject* object) {
    target = object;
    if (object)
        if (auto* body = object->GetComponent<engine::Rigidbody>()) rigid = body;
}

void CamSmoothLookAtFromPos::SetCameraHeight() { positionY = engine::PlayerPrefs::GetFloat("CameraHeight", 0.5f) + 2.0f; }

void CamSmoothLookAtFromPos::SetCameraDistance() {
    // Negative because the camera stands behind the anchor along its forward axis: the default 0.5
    // gives -(4 * 0.5 + 7) = -9.
    positionZ = -(4.0f * engine::PlayerPrefs::GetFloat("CameraDistance", 0.5f) + 7.0f);
}

float CamSmoothLookAtFromPos::HeightGoal() const {
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(transform()->position(), rigid->transform()->position(), hit)) return positionY;
    engine::Transform* hitTransform = hit.collider ? hit.collider->transform() : nullptr;
    if (!hitTransform) return positionY;
    // The layer is read from the root, so a hit on a child collider counts as the whole car. Needs
    // `rigid`, which the caller has tested.
    return hitTransform->root()->gameObject()->layer() == carbodyLayer ? positionY + blockPushAmount : positionY;
}

void CamSmoothLookAtFromPos::CustomLateUpdate() {
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* self = transform();
    const Vector3 look = rigid ? rigid->worldCenterOfMass() : target->transform()->position();
    TurnToward(self, look, dt * damping);
    if (!pos) return;
    if (carViewBlockTest && rigid) posY = Mathf::Lerp(posY, HeightGoal(), Mathf::Clamp01(dt * blockSolveSpeed));
    else posY = positionY;
    const Vector3 anchor = pos->transform()->position() + Vector3::up() * posY;
    Vector3 place = anchor + self->forward() * positionZ;
    // Looking steeply upward swings the camera down behind the anchor; this stops it two units
    // below the anchor object.
    place.y = std::max(place.y, pos->transform()->position().y - 2.0f);
    self->SetPosition(place);
    CameraObstruct::AvoidObst(self->position(), anchor, obsLayersInt);
}

void ConeCamSmoothLookAtFromPos::SetTarget(engine::GameObject* object) {
    _target = object;
    target_rigidbody = object ? object->GetComponent<engine::Rigidbody>() : nullptr;
}

engine::Rigidbody* ConeCamSmoothLookAtFromPos::rigidbody() { return OwnBody(this, _rigidbody, rigidbodyLooked_); }

void ConeCamSmoothLookAtFromPos::OnStart() { FreezeRotation(rigidbody()); }

void ConeCamSmoothLookAtFromPos::OnLateFrame() {
    if (!_target) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* self = transform();
    const Vector3 look = target_rigidbody ? target_rigidbody->worldCenterOfMass() : _target->transform()->position();
    TurnToward(self, look, dt * damping);
    if (!pos) return;
    self->SetPosition(pos->transform()->position() + Vector3::up() * positionY + self->forward() * positionZ);
}
