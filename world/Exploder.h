#pragma once
// A timed explosion placed in a level: at its time it fires random probe rays from its
// position for a short while each physics step. A ray that hits a rigid body pushes it at the
// hit point; one that hits static geometry bounces on with the distance it has left. Add-ons
// on the same object (a light flash, a particle burst) are told when it starts.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Collider; class Light; class Rigidbody; }

// One probe ray and its bounces, within `radius` in all. `cast` is the physics query; a hit
// on a body goes to `push` and ends the ray, any other hit bounces in a direction from
// `bounce` turned out of the surface. Each bounce starts 0.001 off the surface; a hit nearer
// than that ends the ray. Returns the number of casts made.
struct ProbeHit {
    engine::Vector3 point, normal;
    float distance = 0.0f;
    engine::Rigidbody* body = nullptr;
};
int CastProbe(engine::Vector3 origin, engine::Vector3 direction, float radius,
              const std::function<bool(engine::Vector3, engine::Vector3, float, ProbeHit&)>& cast,
              const std::function<engine::Vector3()>& bounce, const std::function<void(const ProbeHit&, engine::Vector3)>& push);

class Exploder;

// Base of explosion add-ons.
class ExploderComponent : public engine::Behaviour {
public:
    virtual void onExplosionStarted(Exploder* exploder) {}
};

class Exploder : public engine::Behaviour {
public:
    float explosionTime = 0.0f;
    float randomizeExplosionTime = 0.0f;
    float radius = 15.0f;
    float power = 1.0f;
    std::int32_t probeCount = 150;
    float explodeDuration = 0.5f;
    bool exploded = false;
    bool wasTrigger = false;

    engine::Collider* collider();
    virtual engine::Routine explode();
    virtual void shootFromCurrentPosition();
    virtual void disableCollider();
    virtual void enableCollider();
    virtual void init();

protected:
    void OnCreate() override;
    void OnStart() override { init(); }
    void OnPhysicsStep() override;

private:
    engine::Ref<engine::Collider> _collider;
    bool colliderLooked_ = false;
};

// A light flash that fades over the exploder's duration.
class LightComponent : public ExploderComponent {
public:
    engine::Ref<engine::GameObject> lightning;
    float radius = 0.0f;
    void onExplosionStarted(Exploder* exploder) override;

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Flash(float duration);
};

// A copy of an effect template, scaled, started with the explosion.
class ParticleComponent : public ExploderComponent {
public:
    engine::Ref<engine::GameObject> explosionEffectsContainer;
    float scale = 1.0f;
    float playbackSpeed = 1.0f;
    engine::Ref<engine::GameObject> container;
    void onExplosionStarted(Exploder* exploder) override;

protected:
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
