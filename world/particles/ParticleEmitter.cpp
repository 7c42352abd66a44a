/*
 * Decides how many particles to add each frame, makes room for them and has the virtual
 * SetupParticles fill them in. OnFrame refreshes the shared bookkeeping, lets TimedEmit turn rates
 * into a count, and then runs the animator over the same store, so new particles are already aged
 * in the frame they appear. The emitter's previous and current positions are tracked along the
 * way, for spreading particles over its path and passing on its speed.
 */
#include "world/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleCompanions.h"
#include "world/particles/ParticleMath.h"
#include "world/particles/ParticleRenderer.h"

using engine::Quaternion;
using engine::Vector3;

namespace Halvori4 {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kTwoPi = 6.28318530718f;
} // namespace

ParticleEmitter::ParticleEmitter() { particles.reserve(kInitialCapacity); }

void ParticleEmitter::OnCreate() {
    // A copy starts with its original's capacity counter; give its vector the room too.
    particles.reserve(static_cast<std::size_t>(std::min(capacity_, kMaxParticleCount)));
}

void ParticleEmitter::OnStart() {
    animator = GetComponent<ParticleAnimator>();
    collider = GetComponent<WorldParticleCollider>();
    renderer = GetComponent<ParticleRenderer>();
}

void ParticleEmitter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(animator);
    map.Remap(collider);
    map.Remap(renderer);
}

engine::RandomStream& ParticleEmitter::random() const { return random_ ? *random_ : engine::Random::Stream(); }

float ParticleEmitter::Uniform(float min, float max) const { return random().Range(min, max); }

// Uniform height plus uniform angle gives directions spread evenly over the sphere; the max guards
// the root against rounding below zero.
Vector3 ParticleEmitter::RandomUnitVector() const {
    const float z = Uniform(-1.0f, 1.0f);
    const float angle = Uniform(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {std::cos(angle) * r, std::sin(angle) * r, z};
}

Vector3 ParticleEmitter::RandomPointInsideUnitSphere() const {
    const Vector3 direction = RandomUnitVector();
    // The cube root spreads points evenly by volume; a plain uniform radius would crowd them at
    // the centre. A draw of 0.125 gives radius 0.5.
    return direction * std::cbrt(Uniform(0.0f, 1.0f));
}

Vector3 ParticleEmitter::RandomPointBetweenEllipsoid(Vector3 extents, float minRange) const {
    const Vector3 direction = RandomUnitVector();
    // minRange applies before the cube root: 0.125 leaves the inner half of each semi-axis empty.
    return Vector3::Scale(direction * std::cbrt(Uniform(minRange, 1.0f)), extents);
}

Vector3 ParticleEmitter::RandomPointInsideEllipsoid(Vector3 extents) const {
    return Vector3::Scale(RandomPointInsideUnitSphere(), extents);
}

Vector3 ParticleEmitter::SpacePosition() const {
    return useWorldSpace && transform() ? transform()->position() : Vector3::zero();
}

void ParticleEmitter::OnFrame() {
    const float frame = engine::Time::deltaTime();
    const float dt = frame * playbackSpeed;
    // Set before the animator runs, since it derives maxParticleSize from these values.
    privateInfo.maxEmitterParticleSize = maxSize;
    privateInfo.maxParticleSize = maxSize;
    privateInfo.maxEnergy = maxEnergy > 0.0f ? maxEnergy : 0.0f;
    privateInfo.useWorldSpace = useWorldSpace;
    if (emit) {
        privateInfo.hadEverEmitOn = true;
        privateInfo.isEmitOn = true;
        TimedEmit(dt);
    } else {
        privateInfo.isEmitOn = false;
    }
    // Receives the unscaled frame time because the animator applies its own playbackSpeed.
    if (ParticleAnimator* a = animator.get()) a->UpdateAnimator(particles, privateInfo, frame);
}

// Doubles from 20, so a request for 21 gives 40. The counter may pass kMaxParticleCount (20480
// after ten doublings), but the reservation stops at that limit.
void ParticleEmitter::GrowTo(int count) {
    while (capacity_ < count) capacity_ = capacity_ > INT_MAX / 2 ? INT_MAX : capacity_ * 2;
    particles.reserve(static_cast<std::size_t>(std::min(capacity_, kMaxParticleCount)));
}

void ParticleEmitter::Emit(Vector3 pos, Vector3 dir, float size, float energy, engine::Color color, float rotation,
                           float angularVelocity_) {
    const int count = static_cast<int>(particles.size());
    if (count >= kMaxParticleCount) return;
    if (count >= capacity_) GrowTo(count + 1);
    Particle p;
    p.position = pos;
    p.velocity = dir;
    p.size = size;
    p.color = color;
    p.energy = energy;
    p.startEnergy = energy;
    p.rotation = rotation * kDegToRad;
    p.angularVelocity = angularVelocity_ * kDegToRad;
    particles.push_back(p);
    // Extends the bounds at once, without waiting for the animator to rebuild them.
    GrowBounds(privateInfo.aabb, pos);
}

void ParticleEmitter::TimedEmit(float dt) {
    const int count = static_cast<int>(particles.size());
    const float maxCount = static_cast<float>(kMaxParticleCount);
    // A stream is sized for its steady state: 50 per second living 3 seconds needs 150. A one-shot
    // emitter needs just one burst.
    const int maxParticles = oneShot ? SaturatingInt(engine::Mathf::Round(MinOf(maxEmission, maxCount)))
                                     : SaturatingInt(std::ceil(MinOf(maxEmission * maxEnergy, maxCount)));
    const int head = std::min(count, maxParticles);
    if (head > 1) std::reverse(particles.begin(), particles.begin() + head);

    float emission = Uniform(minEmission, maxEmission);
    if (emission > static_cast<float>(maxParticles)) emission = static_cast<float>(maxParticles);

    int newCount = 0;
    if (oneShot) {
        // The next burst waits until the last particle of the previous one is gone.
        newCount = count == 0 ? SaturatingInt(emission) : 0;
    } else {
        // The fraction carries over so that low rates still emit: 30 per second over 0.05 seconds
        // plus 0.25 left makes 1.75, so one particle now and 0.75 kept.
        const float acc = emission * dt + emissionFrac;
        newCount = SaturatingInt(acc);
        emissionFrac = acc - static_cast<float>(newCount);
    }
    // Streams never grow the store. The clip comes after the fraction is taken, so particles
    // refused here are not made up later.
    newCount = std::min(newCount, capacity_ - count);

    previousEmitterPos = emitterPos;
    emitterPos = SpacePosition();
    if (newCount > 0) Emit(newCount, CalcInvDeltaTime(dt));
}

void ParticleEmitter::Emit(int count, float inverseFrameTime) {
    if (count <= 0) return;
    if (firstFrame) {
        // Equal positions give the first emission no path and no emitter speed, instead of a jump
        // from the initial zero position.
        emitterPos = previousEmitterPos = SpacePosition();
        firstFrame = false;
    }
    const int first = static_cast<int>(particles.size());
    // Added as long long because first + count could overflow an int.
    const int target = static_cast<int>(std::min<long long>(static_cast<long long>(first) + count, kMaxParticleCount));
    if (target == first) return;
    if (target > capacity_) GrowTo(target);
    particles.resize(static_cast<std::size_t>(target));

    Quaternion rotation = Quaternion::identity();
    Vector3 velocityOffset;
    engine::Transform* t = transform();
    if (useWorldSpace) {
        emitterPos = t ? t->position() : Vector3::zero();
        rotation = t ? t->rotation() : Quaternion::identity();
        // Moving 2 units in 0.1 seconds gives 20 units per second, of which a scale of 0.5 passes
        // on 10.
        velocityOffset = rotation * localVelocity + worldVelocity +
                         (emitterPos - previousEmitterPos) * inverseFrameTime * emitterVelocityScale;
    } else {
        // Local particles follow the object anyway, so only the world velocity needs turning into
        // its axes.
        velocityOffset = localVelocity + (t ? t->InverseTransformDirection(worldVelocity) : worldVelocity);
    }
    SetupParticles(particles, velocityOffset, rotation, first);
}

void ParticleEmitter::SetupParticles(std::vector<Particle>&, Vector3, Quaternion, int) {}

void ParticleEmitter::InitParticleEnergy(Particle& p, float dt) {
    float life = Uniform(minEnergy, maxEnergy);
    life = std::clamp(life, 0.0f, 1e20f);
    p.startEnergy = life;
    // The extra dt offsets the animator's subtraction in the same frame, and 0.001 keeps even a
    // zero life above zero for that frame at normal playback speed.
    p.energy = life + dt + 0.001f;
}

} // namespace Halvori4
