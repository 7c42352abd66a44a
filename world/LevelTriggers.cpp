/*
 * Handles contacts and zone events for several independent level components, and two helpers that
 * are not triggers. Most keep their state per object, but KeepInBounds shares a static offset and
 * instance: AvoidObst works without an object, and moves the most recently created one if it still
 * exists.
 */
#include "world/LevelTriggers.h"

#include "car/vehicle/CarControl.h"
#include "car/vehicle/SkidChange.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "world/LevelCar.h"

using engine::Vector3;

// ---- OuterAreaTrigger

void OuterAreaTrigger::OnHit(const engine::Collision& collision) {
    CarControl* car = LevelCar::CarOf(collision.collider);
    if (!car) return;
    if (engine::Rigidbody* body = car->rigidbody()) {
        // Both velocities are cleared, or the car would go on sliding and spinning after being set
        // upright.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    engine::Transform* t = car->transform();
    // Only the heading survives: local angles of (20, 90, 170) become (0, 90, 0).
    t->SetLocalEulerAngles(Vector3(0.0f, t->localEulerAngles().y, 0.0f));
    t->SetPosition(t->position() + Vector3(0.0f, pushupDistance, 0.0f));
    car->motorInput = 0.0f;
    car->brakeInput = 1.0f;
    car->steerInput = 0.0f;
}

// ---- GrassTrigger

namespace {
void SetGrass(engine::Collider* other, bool on) {
    if (!other || !other->transform()) return;
    // The lookup is on the topmost object, so a collider at any depth of the car reports to the
    // same SkidChange; objects without one are ignored.
    if (auto* skid = other->transform()->root()->gameObject()->GetComponent<SkidChange>()) skid->OnGrass(on);
}
} // namespace

void GrassTrigger::OnZoneEnter(engine::Collider* other) { SetGrass(other, true); }
void GrassTrigger::OnZoneExit(engine::Collider* other) { SetGrass(other, false); }

// ---- ToggleObjectTrigger

void ToggleObjectTrigger::OnCreate() {
    _renderer = GetComponent<engine::Renderer>();
    if (engine::Renderer* r = _renderer.get()) r->SetEnabled(false);
}

void ToggleObjectTrigger::OnZoneEnter(engine::Collider*) {
    if (engine::Renderer* r = _renderer.get()) r->SetEnabled(true);
}

void ToggleObjectTrigger::OnZoneExit(engine::Collider*) {
    if (engine::Renderer* r = _renderer.get()) r->SetEnabled(false);
}

// ---- KeepInBounds

engine::Ref<KeepInBounds> KeepInBounds::Instance;
Vector3 KeepInBounds::targetPosition = Vector3::zero();

void KeepInBounds::OnCreate() {
    Instance = this;
    // Takes x and y from the placed object; AvoidObst changes only z afterwards.
    targetPosition = transform()->localPosition();
}

Vector3 KeepInBounds::AvoidObst(Vector3 camPos, Vector3 targetPos) {
    engine::RaycastHit hit;
    const Vector3 toCamera = camPos - targetPos;
    // With radius 0 the sweep amounts to a ray from target to camera. If the camera is 6 away and
    // the hit is 4 away, the gap is 2 and z becomes 2.1.
    if (engine::Physics::SphereCast(targetPos, 0.0f, toCamera, hit, toCamera.magnitude(), kObstacleMask))
        targetPosition.z = Vector3::Distance(camPos, hit.point) + 0.1f;
    else
        targetPosition.z = 0.0f;
    if (KeepInBounds* self = Instance.get()) self->transform()->SetLocalPosition(targetPosition);
    return targetPosition;
}

// ---- EnableComponent

void EnableComponent::OnStart() {
    if (!compName.empty()) enableComponent(compName);
}

void EnableComponent::enableComponent(const std::string& cName) {
    // A component's name is its object's name.
    for (const auto& c : gameObject()->components()) {
        // The static_cast below relies on this check.
        if (!c->IsBehaviour()) continue;
        if (gameObject()->name() == cName) {
            static_cast<engine::Behaviour*>(c.get())->SetEnabled(true);
            return;
        }
    }
}
