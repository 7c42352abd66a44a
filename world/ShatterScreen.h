#pragma once
// A breakable screen: a hit swaps its look for the broken one, plays its sound, optionally
// throws the cars around it ("TNT"), fades the pieces and removes the object. A car driving
// into it (a NetworkRigidbody among the collider's parents) is the hit, with that car as owner.
// PreloadEffects breaks a silent copy of the player's chosen effect once at start.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class NetworkRigidbody;
namespace engine { class AudioSource; class Material; class Renderer; class TrailRenderer; }

class ShatterScreen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> shatter;
    engine::Ref<engine::GameObject> breakableShatter;
    std::vector<engine::Ref<engine::Renderer>> pieces;
    bool destroyed = false;
    std::shared_ptr<engine::Material> m;
    bool hasTrailRenderer = false;
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    bool tntEfeect = false;
    float tntForceOnOwner = 1.0f;
    float tntForce = 1.0f;
    float tntMinRadius = 10.0f;
    float tntMaxRadius = 20.0f;
    float elapsed1 = 0.0f;
    float elapsed2 = 0.0f;
    float from = 0.05f;
    float to = 5.0f;
    float fadeAfter = 2.5f;
    float fadeTime = 0.5f;

    engine::Collider* collider();
    engine::AudioSource* audio();

    // `car` is not used; `owner` is the responsible car's component, or null.
    void OnCarHit(engine::GameObject* car, NetworkRigidbody* owner);
    engine::Routine pushCars(engine::Vector3 effectPos, engine::Ref<NetworkRigidbody> owner, float delay);
    // The push strength at distance d: 1 within tntMinRadius, fading to 0 at tntMaxRadius.
    float PushStrength(float d) const;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnHit(const engine::Collision& collision) override;
    void OnZoneEnter(engine::Collider* other) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::AudioSource> _audio;
};

class PreloadEffects : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> flame_preload;

protected:
    void OnStart() override;
};
