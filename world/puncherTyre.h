#pragma once
// Poses a tyre model by its heat through its animation (a pose chart from cold 0 to hot 255)
// and keeps it on its wheel.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class sparkMesh;
namespace engine { class Animation; class Transform; }
namespace Halvori4 { class ParticleEmitter; }

class puncherTyre : public engine::Behaviour {
public:
    struct heatCtrl {
        float heatValue = 0.0f;
        float heatUpSpeed = 5.0f;
        float coolDownSpeed = 5.0f;
    };

    engine::Ref<engine::Transform> wheel;
    engine::Ref<engine::Transform> tyre;
    engine::Ref<engine::Transform> heatVisual;     // kept, not read
    engine::Ref<engine::Transform> alloy;          // kept, not read
    engine::Ref<sparkMesh> sparks;                 // kept, not read
    engine::Ref<Halvori4::ParticleEmitter> sparksParticles;   // kept, not read
    float radius = 0.85f;                          // kept, not read
    float drift = 250.0f;                          // kept, not read
    heatCtrl heat;

    // The animation of this object, looked up once.
    engine::Animation* animation();

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Animation> _animation;
};
