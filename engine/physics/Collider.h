#pragma once
// Base of every collider. A collider moves with the nearest rigid body up its hierarchy,
// or is static without one. Triggers report overlaps instead of colliding.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicMaterial;
class Rigidbody;
struct ColliderProxy;
struct ShapeDesc;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with; null when it is static or not simulated.
    Rigidbody* attachedRigidbody() const;

    // Null means the default surface (no material of its own).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);

    // The ray against this collider alone (triggers included), within maxDistance.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    // Engine side: the shape in the collider's own space, unscaled.
    virtual void Describe(ShapeDesc& out) const = 0;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    bool IsEnabledForLifecycle() const override { return enabled_; }

protected:
    // Subclasses call this when their shape parameters change.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    ColliderProxy* proxy_ = nullptr;
    std::uint64_t generation_ = 0;
};

} // namespace engine
