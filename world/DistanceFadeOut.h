#pragma once
// Fades its renderer's material in as the main camera ("MainCamera") moves away.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Material; class Transform; }

class DistanceFadeOut : public engine::Behaviour {
public:
    float maxDistance = 10.0f;
    float minDistance = 2.0f;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _camTransform;
    std::shared_ptr<engine::Material> _material;

    // The alpha for a camera at distance d outside a replay.
    float AlphaAt(float d) const;

protected:
    void OnStart() override;
    void OnFrame() override;
};
