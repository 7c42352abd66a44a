#pragma once
// Turns a car model's wheels with the car's wheel colliders: each wheel's pivot steers by its
// collider's steer angle and its rim spins by the collider's angular velocity. A model with
// no colliders (the garage's) keeps its wheels still.
#include <array>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}
namespace Halvori4 {
class WheelCollider;
}

namespace content {

class CarModelWheels : public engine::Behaviour {
public:
    // Front left, front right, rear left, rear right.
    std::array<engine::Ref<engine::Transform>, 4> pivots;
    std::array<engine::Ref<engine::Transform>, 4> spinners;
    std::array<float, 4> spin{};   // degrees about the axle

    void RemapReferences(const engine::ReferenceMap& map) override;
    // The collider nearest each pivot, in the car's frame; null where the car has none.
    Halvori4::WheelCollider* Collider(int wheel);

protected:
    void OnLateFrame() override;

private:
    void FindColliders();
    std::array<engine::Ref<Halvori4::WheelCollider>, 4> colliders_;
    bool searched_ = false;
};

} // namespace content
