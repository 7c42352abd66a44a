/*
 * Stores collider settings and passes changes on to the physics world, which keeps a proxy for the
 * collider. Setters write the field first and then notify, so the world sees the new value. Change
 * notices go through PhysicsWorld::Current() and are dropped when that is null, while activation
 * registers through PhysicsWorld::Get(). The shape classes fill a ShapeDesc with their own
 * parameters.
 */
#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// A copy is a new collider: it joins the world when its own object activates.
Collider::Collider(const Collider& other)
    : Component(other), enabled_(other.enabled_), isTrigger_(other.isTrigger_), material_(other.material_) {}

Collider::~Collider() = default;

void Collider::SetEnabled(bool enabled) {
    // Setting the same value again returns here, so the lifecycle hears only of real changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Lifecycle::EnableChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (auto* w = PhysicsWorld::Current()) w->TriggerChanged(this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    material_ = std::move(material);
    if (auto* w = PhysicsWorld::Current()) w->MaterialChanged(this);
}

// Reads the body from the proxy, not from the object hierarchy, so the answer matches what is
// being simulated.
Rigidbody* Collider::attachedRigidbody() const {
    ColliderProxy* cp = PhysicsWorld::ProxyOf(this);
    return cp && cp->body ? cp->body->rb : nullptr;
}

void Collider::ShapeChanged() {
    if (auto* w = PhysicsWorld::Current()) w->ShapeChanged(this);
}

void Collider::OnActivated() { PhysicsWorld::Get().Register(this); }

void Collider::OnDeactivated() {
    if (auto* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Collider::OnDestroyed() {
    if (auto* w = PhysicsWorld::Current()) w->Unregister(this);
}

void BoxCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Kind::Box;
    out.center = center_;
    out.size = size_;
}

void SphereCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Kind::Sphere;
    out.center = center_;
    out.radius = radius_;
}

void CapsuleCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Kind::Capsule;
    out.center = center_;
    out.radius = radius_;
    out.height = height_;
    out.direction = direction_;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::Describe(ShapeDesc& out) const {
    out.kind = convex_ ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::Mesh;
    // These point at the collider's own vectors, not at copies: the description must not outlive
    // the collider, and a later SetMesh changes what it shows.
    out.vertices = &vertices_;
    out.triangles = &triangles_;
}

} // namespace engine
