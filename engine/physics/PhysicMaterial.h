#pragma once
// Surface properties of a collider. Shared between colliders; the name is the asset's.
#include <string>

#include "engine/Asset.h"

namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial : public Asset {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(const std::string& materialName, float dynamic = 0.6f, float staticFriction_ = 0.6f) {
        SetName(materialName);
        dynamicFriction = dynamic;
        staticFriction = staticFriction_;
    }

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

} // namespace engine
