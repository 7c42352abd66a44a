/*
 * Stores a body's settings and routes reads and changes to the simulated Bullet body when there is
 * one. live() makes that choice: with a body, getters read it and setters apply to it; without
 * one, they use stored fields or the transform. Settings are written to their fields first and
 * then applied, while kinematic state, collision mode and a reset centre of mass go through
 * Changed() instead. The push and move methods write only fields, so they do not wake a sleeping
 * body themselves.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A copy is a new body at rest: settings are copied, motion and pending pushes are not.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_), useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_), constraints_(o.constraints_), interpolation_(o.interpolation_), collisionDetection_(o.collisionDetection_),
      maxAngularVelocity_(o.maxAngularVelocity_), comSet_(o.comSet_), com_(o.com_), inertiaSet_(o.inertiaSet_),
      inertia_(o.inertia_) {}

Rigidbody::~Rigidbody() = default;

// A proxy can exist without a Bullet body, so both are checked here and callers may use bp->body
// without another test.
BodyProxy* Rigidbody::live() const {
    BodyProxy* bp = PhysicsWorld::ProxyOf(this);
    return bp && bp->body ? bp : nullptr;
}

// With no current world the call does nothing; callers store the new setting first, so it is kept
// in the field either way.
void Rigidbody::Changed() {
    if (auto* w = PhysicsWorld::Current()) w->BodyChanged(this);
}

// The true forces activation even for static and kinematic bodies, which Bullet otherwise leaves
// as they are.
void Rigidbody::Wake() {
    if (BodyProxy* bp = live()) bp->body->activate(true);
}

void Rigidbody::OnActivated() { PhysicsWorld::Get().Register(this); }

// Leaving tests Current() for null, so a body can be switched off or destroyed when no world is
// left.
void Rigidbody::OnDeactivated() {
    if (auto* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Rigidbody::OnDestroyed() {
    if (auto* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps f / mass_ in AddForce from dividing by zero: a mass of 0 or -3 is stored as
    // 1e-7.
    mass_ = std::max(mass, 1e-7f);
    if (BodyProxy* bp = live()) PhysicsWorld::Get().ApplyInertia(*bp);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (BodyProxy* bp = live()) PhysicsWorld::Get().ApplyGravity(*bp);
}

void Rigidbody::SetIsKinematic(bool on) {
    // An unchanged value returns early, so setting it every frame does not cause a rebuild.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (BodyProxy* bp = live()) PhysicsWorld::Get().ApplyConstraints(*bp);
}

// An explicit centre wins, then the one held by the proxy; an unset, unsimulated body gives com_,
// which is zero.
Vector3 Rigidbody::centerOfMass() const {
    if (comSet_) return com_;
    if (BodyProxy* bp = live()) return bp->com;
    return com_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    comSet_ = true;
    com_ = local;
    if (BodyProxy* bp = live()) PhysicsWorld::Get().ApplyCenterOfMass(*bp, local);
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    com_ = Vector3::zero();
    Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (BodyProxy* bp = live()) return FromBt(bp->body->getCenterOfMassPosition());
    const Transform* t = transform();
    // Scale is left out: position (1, 2, 3), no rotation and a local centre of (0, 1, 0) give (1,
    // 3, 3) whatever the scale.
    return t->position() + t->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    if (BodyProxy* bp = live()) {
        const btVector3 inv = bp->body->getInvInertiaDiagLocal();
        // Bullet keeps inverse inertia, so 0.25 reads back as 4. An inverse of 0 means the axis
        // cannot be turned by torque; it is returned as 0 to avoid dividing by zero.
        const auto invert = [](btScalar v) { return v != 0.0f ? 1.0f / v : 0.0f; };
        return Vector3(invert(inv.x()), invert(inv.y()), invert(inv.z()));
    }
    return inertia_;
}

void Rigidbody::SetInertiaTensor(Vector3 tensor) {
    inertiaSet_ = true;
    inertia_ = tensor;
    if (BodyProxy* bp = live()) PhysicsWorld::Get().ApplyInertia(*bp);
}

void Rigidbody::ResetInertiaTensor() {
    inertiaSet_ = false;
    if (BodyProxy* bp = live()) PhysicsWorld::Get().ApplyInertia(*bp);
}

Vector3 Rigidbody::velocity() const {
    if (BodyProxy* bp = live()) return FromBt(bp->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (BodyProxy* bp = live()) {
        bp->body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a body when its velocity is set, so a nonzero one must do it here;
        // zero leaves a sleeping body asleep.
        if (!IsZero(v)) bp->body->activate(true);
    } else {
        velocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (BodyProxy* bp = live()) return FromBt(bp->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (BodyProxy* bp = live()) {
        bp->body->setAngularVelocity(ToBt(w));
        if (!IsZero(w)) bp->body->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

// Adds the spin's share, w x r, to the linear velocity: a body turning at (0, 2, 0) gives (0, 0,
// -2) at an arm of (1, 0, 0).
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

Vector3 Rigidbody::position() const {
    if (BodyProxy* bp = live()) return bp->pos;
    return transform()->position();
}

void Rigidbody::SetPosition(Vector3 p) {
    // The other half of the pose is passed back unchanged, so moving does not turn the body.
    if (BodyProxy* bp = live()) PhysicsWorld::Get().SetBodyPose(*bp, p, bp->rot, true);
    else transform()->SetPosition(p);
}

Quaternion Rigidbody::rotation() const {
    if (BodyProxy* bp = live()) return bp->rot;
    return transform()->rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    if (BodyProxy* bp = live()) PhysicsWorld::Get().SetBodyPose(*bp, bp->pos, q, true);
    else transform()->SetRotation(q);
}

// A second call before the step replaces the first target. Position and rotation have separate
// flags, so either can be set alone.
void Rigidbody::MovePosition(Vector3 p) {
    hasMoveTarget_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    hasMoveRotation_ = true;
    moveRotation_ = q;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        case ForceMode::Acceleration: accel_ += f; break;
        // Divided by the mass at the time of the call: an impulse of 10 on mass 2 adds 5, and a
        // later SetMass() does not alter it.
        case ForceMode::Impulse: deltaV_ += f / mass_; break;
        case ForceMode::VelocityChange: deltaV_ += f; break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        case ForceMode::Acceleration: angAccel_ += t; break;
        // Kept apart from deltaW_, unlike a linear impulse, because turning it into spin takes the
        // inertia and not just the mass.
        case ForceMode::Impulse: angImpulse_ += t; break;
        case ForceMode::VelocityChange: deltaW_ += t; break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    AddForce(f, mode);
    // The arm decides the turn: a force of (0, 0, 10) at r = (1, 0, 0) adds a torque of (0, -10,
    // 0), and one through the centre adds none.
    const Vector3 r = p - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force: torque_ += Vector3::Cross(r, f); break;
        case ForceMode::Acceleration: angAccel_ += Vector3::Cross(r, f); break;
        case ForceMode::Impulse: angImpulse_ += Vector3::Cross(r, f); break;
        case ForceMode::VelocityChange: deltaW_ += Vector3::Cross(r, f); break;
    }
}

void Rigidbody::Sleep() {
    if (BodyProxy* bp = live()) {
        if (bp->kinematic) return;
        bp->body->setLinearVelocity(btVector3(0, 0, 0));
        bp->body->setAngularVelocity(btVector3(0, 0, 0));
        // The forced call sets the state even where Bullet's plain setter would refuse, as on a
        // body with deactivation disabled.
        bp->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() { Wake(); }

bool Rigidbody::IsSleeping() const {
    BodyProxy* bp = live();
    return bp && bp->body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine

namespace engine {

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == collisionDetection_) return;
    collisionDetection_ = mode;
    Changed();
}

} // namespace engine
