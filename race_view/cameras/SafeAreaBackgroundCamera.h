#pragma once
// The black camera behind every other: kept across scene loads and always enabled.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Camera; }

class SafeAreaBackgroundCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(cam); }
};
