/*
 * Waits for a set moment on the game clock, then runs a routine that sends a batch of random rays
 * from the object in each physics step and pushes the bodies they reach. The ray walk knows
 * nothing of the physics engine: it is handed its query, bounce and push as functions, and
 * shootFromCurrentPosition supplies the real ones. Enabled add-ons on the same object are called
 * once, before the first batch, and run their own effects from there. The collider is turned into
 * a trigger just while a batch is out, so disableCollider and enableCollider must stay paired.
 */
#include "world/Exploder.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleEmitter.h"

using engine::Vector3;

namespace {
constexpr float kProbeSkin = 0.001f;
constexpr float kPowerScale = 500000.0f;
} // namespace

// Spends one length budget over all the bounces. With radius 15 and a wall at 6, the second cast
// may reach 9; if it meets a wall at exactly 9, nothing is left and the count is 2. A radius of 0
// or less makes no cast.
int CastProbe(Vector3 origin, Vector3 direction, float radius,
              const std::function<bool(Vector3, Vector3, float, ProbeHit&)>& cast, const std::function<Vector3()>& bounce,
              const std::function<void(const ProbeHit&, Vector3)>& push) {
    int casts = 0;
    float left = radius;
    while (left > 0.0f) {
        ProbeHit hit;
        ++casts;
        if (!cast(origin, direction, left, hit)) break;
        if (hit.body) {
            push(hit, direction);
            break;
        }
        // Without this, a ray wedged against a surface could hit at distance 0 again and again,
        // use up no length and keep the loop running.
        if (hit.distance < kProbeSkin) break;
        left -= hit.distance;
        Vector3 next = bounce();
        if (Vector3::Dot(next, hit.normal) < 0.0f) next = next * -1.0f;
        origin = hit.point + hit.normal * kProbeSkin;
        direction = next;
    }
    return casts;
}

void Exploder::OnCreate() {
    RegisterRoutine("explode", &Exploder::explode);
}

engine::Collider* Exploder::collider() {
    if (!colliderLooked_) {
        _collider = GetComponent<engine::Collider>();
        colliderLooked_ = true;
    }
    return _collider.get();
}

void Exploder::init() {
    // Scales the field in place, so a second call would multiply it again and could add another
    // random delay.
    power *= kPowerScale;
    if (randomizeExplosionTime > 0.01f) explosionTime += engine::Random::Range(0.0f, randomizeExplosionTime);
}

void Exploder::OnPhysicsStep() {
    if (exploded || engine::Time::time() <= explosionTime) return;
    // Set before the routine starts, so the next physics step cannot start a second one.
    exploded = true;
    StartRoutine("explode");
}

engine::Routine Exploder::explode() {
    std::vector<ExploderComponent*> addOns;
    for (auto* c : gameObject()->GetComponents<ExploderComponent>())
        if (c->enabled()) addOns.push_back(c);
    for (auto* c : addOns) c->onExplosionStarted(this);
    // The window counts from explosionTime, not from the routine's start: a time of 3 and a
    // duration of 0.5 stop the rays at 3.5.
    while (explodeDuration > engine::Time::time() - explosionTime) {
        disableCollider();
        for (std::int32_t i = 0; i < probeCount; ++i) shootFromCurrentPosition();
        // Put back before the wait, so between batches the collider behaves as it did before.
        enableCollider();
        co_await engine::WaitForPhysicsStep();
    }
}

// The probes ignore triggers, so rays that start inside this collider pass out through it. Two
// calls in a row would store true in wasTrigger and lose the real setting.
void Exploder::disableCollider() {
    if (engine::Collider* c = collider()) {
        wasTrigger = c->isTrigger();
        c->SetIsTrigger(true);
    }
}

void Exploder::enableCollider() {
    if (engine::Collider* c = collider()) c->SetIsTrigger(wasTrigger);
}

void Exploder::shootFromCurrentPosition() {
    if (probeCount <= 0) return;
    // Each ray carries an equal share of the step's force: power 500000, a step of 0.02 and 150
    // probes give about 66.7 per ray.
    const float force = power * engine::Time::fixedDeltaTime() / static_cast<float>(probeCount);
    CastProbe(
        transform()->position(), engine::Random::onUnitSphere(), radius,
        [](Vector3 from, Vector3 dir, float reach, ProbeHit& out) {
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(from, dir, hit, reach, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
                return false;
            out.point = hit.point;
            out.normal = hit.normal;
            out.distance = hit.distance;
            engine::Rigidbody* body = hit.rigidbody();
            out.body = body;
            return true;
        },
        [] { return engine::Random::onUnitSphere(); },
        [force](const ProbeHit& hit, Vector3 dir) { hit.body->AddForceAtPosition(dir * force, hit.point); });
}

// --- add-ons

void LightComponent::onExplosionStarted(Exploder* exploder) {
    if (radius < 0.0001f) radius = exploder->radius;
    if (!lightning) return;
    StartRoutine(Flash(exploder->explodeDuration));
}

engine::Routine LightComponent::Flash(float duration) {
    engine::GameObject* copy = engine::Instantiate(lightning.get(), transform()->position(), transform()->rotation(), transform());
    copy->SetActive(true);
    // The copy hangs under this object and may be destroyed during a wait, so the reference is
    // tested after each wait before the light is touched.
    engine::Ref<engine::GameObject> held(copy);
    auto* light = copy->GetComponentInChildren<engine::Light>();
    if (light) light->range = radius;
    const float start = light ? light->intensity : 0.0f;
    const float began = engine::Time::time();
    while (engine::Time::time() - began < duration) {
        co_await engine::WaitForEndOfFrame();
        if (!held) co_return;
        const float left = duration > 0.0f ? std::clamp(1.0f - (engine::Time::time() - began) / duration, 0.0f, 1.0f) : 0.0f;
        if (light) light->intensity = start * left;
    }
    if (held) engine::Destroy(held.get());
}

void LightComponent::RemapReferences(const engine::ReferenceMap& map) { map.Remap(lightning); }

void ParticleComponent::onExplosionStarted(Exploder*) {
    if (!explosionEffectsContainer) return;
    engine::GameObject* copy = engine::Instantiate(explosionEffectsContainer.get(), transform()->position(), engine::Quaternion::identity());
    copy->SetActive(true);
    // Made without a parent, unlike the light copy, so it is remembered here for OnDestroyed to
    // remove.
    container = copy;
    for (auto* e : copy->GetComponentsInChildren<Halvori4::ParticleEmitter>(true)) {
        e->worldVelocity = e->worldVelocity * scale;
        e->localVelocity = e->localVelocity * scale;
        e->rndVelocity = e->rndVelocity * scale;
        e->tangentVelocity = e->tangentVelocity * scale;
        e->minSize *= scale;
        e->maxSize *= scale;
        e->transform()->SetLocalScale(e->transform()->localScale() * scale);
        e->playbackSpeed = playbackSpeed;
        if (auto* a = e->GetComponent<Halvori4::ParticleAnimator>()) a->playbackSpeed = playbackSpeed;
    }
}

void ParticleComponent::OnDestroyed() {
    if (container) engine::Destroy(container.get());
}

void ParticleComponent::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(explosionEffectsContainer);
    map.Remap(container);
}
