#include "content/tracks/Snowfall.h"

#include "content/HudLayout.h"

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleRenderer.h"

using engine::Color32;
using engine::Vector3;

namespace content::tracks {
namespace {

constexpr float kAboveCamera = 8.0f;
constexpr int kSnowSeed = 7331;

constexpr int kFirstFlakes = 1400;
constexpr float kFallSpeed = 2.6f;

// The camera drawing the world: the first enabled one that sees the world's layers.
engine::Camera* WorldCamera() {
    for (auto* camera : engine::FindObjectsOfType<engine::Camera>(false))
        if (camera->isActiveAndEnabled() && camera->cullingMask == kWorldCullingMask) return camera;
    return nullptr;
}

// Keeps the emitter over the camera and feeds emitter and animator from its own stream; on
// its first frame it fills the air with flakes of every age, so snow is falling at once.
class SnowFollow : public engine::Behaviour {
public:
    engine::RandomStream stream{kSnowSeed};

protected:
    void OnLateFrame() override {
        engine::Camera* camera = camera_.get();
        if (!camera || !camera->isActiveAndEnabled()) {
            camera = WorldCamera();
            camera_ = engine::Ref<engine::Camera>(camera);
        }
        if (!camera) return;
        transform()->SetPosition(camera->transform()->position() + Vector3(0.0f, kAboveCamera, 0.0f));
        if (filled_) return;
        filled_ = true;
        auto* emitter = GetComponent<Halvori4::EllipsoidParticleEmitter>();
        if (!emitter) return;
        const int first = static_cast<int>(emitter->particles.size());
        emitter->Emit(kFirstFlakes, 1.0f);
        for (std::size_t i = static_cast<std::size_t>(first); i < emitter->particles.size(); ++i) {
            auto& flake = emitter->particles[i];
            const float age = stream.Range(0.0f, 0.8f) * flake.startEnergy;
            flake.energy -= age;
            flake.position.y -= age * kFallSpeed;
        }
    }

private:
    engine::Ref<engine::Camera> camera_;
    bool filled_ = false;
};

} // namespace

engine::GameObject* AddSnowfall(engine::GameObject* parent) {
    auto* g = engine::GameObject::Create("Snowfall");
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(Vector3(0.0f, kAboveCamera, 0.0f));
    auto* follow = g->AddComponent<SnowFollow>();
    auto* e = g->AddComponent<Halvori4::EllipsoidParticleEmitter>();
    e->SetRandomStream(&follow->stream);
    e->emit = true;
    e->minSize = 0.10f;
    e->maxSize = 0.18f;
    e->minEnergy = 4.0f;
    e->maxEnergy = 5.0f;
    e->minEmission = 260.0f;
    e->maxEmission = 300.0f;
    e->worldVelocity = Vector3(0.4f, -kFallSpeed, 0.2f);
    e->rndVelocity = Vector3(0.6f, 0.4f, 0.6f);
    e->rndAngularVelocity = 60.0f;
    e->useWorldSpace = true;
    e->m_Ellipsoid = Vector3(28.0f, 3.0f, 28.0f);
    e->rndInitialRotations = true;
    auto* a = g->AddComponent<Halvori4::ParticleAnimator>();
    a->SetRandomStream(&follow->stream);
    a->doesAnimateColor = true;
    a->colorAnimation0 = Color32(255, 255, 255, 0);
    a->colorAnimation1 = Color32(255, 255, 255, 235);
    a->colorAnimation2 = Color32(250, 252, 255, 235);
    a->colorAnimation3 = Color32(245, 248, 255, 220);
    a->colorAnimation4 = Color32(240, 245, 255, 0);
    a->rndForce = Vector3(0.8f, 0.0f, 0.8f);
    auto* r = g->AddComponent<Halvori4::ParticleRenderer>();
    r->SetSharedMaterial(engine::Resources::Load<engine::Material>("Effects/ParticleAlphaBlended"));
    r->castShadows = false;
    r->receiveShadows = false;
    r->stretchParticles = Halvori4::ParticleRenderMode::Billboard;
    r->maxParticleSize = 100.0f;
    return g;
}

} // namespace content::tracks
