/*
 * Advances the emitter's particle store by one time step, in place. UpdateAnimator resets the
 * bounds, has UpdateParticles age, move and remove particles, then works out the largest size a
 * particle can reach. It relies on the emitter having filled in the maximum energy, maximum size
 * and space flag of the shared bookkeeping beforehand. An empty store or a stopped simulation
 * leaves the bounds as they were.
 */
#include "world/particles/ParticleAnimator.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "world/particles/ParticleMath.h"

using engine::Color32;
using engine::Vector3;

namespace Halvori4 {

void ParticleAnimator::OnCreate() {
    colorAnimation = {colorAnimation0, colorAnimation1, colorAnimation2, colorAnimation3, colorAnimation4};
}

engine::RandomStream& ParticleAnimator::random() const { return random_ ? *random_ : engine::Random::Stream(); }

Vector3 ParticleAnimator::RandomPointInsideCube(Vector3 extents) const {
    const float x = random().Range(-extents.x, extents.x);
    const float y = random().Range(-extents.y, extents.y);
    const float z = random().Range(-extents.z, extents.z);
    return {x, y, z};
}

// Removes in constant time by moving the last particle into the gap, so the order of the store is
// not kept and slot i holds an unprocessed particle afterwards.
void ParticleAnimator::KillParticle(std::vector<Particle>& particles, std::size_t i) {
    if (i >= particles.size()) return;
    if (i + 1 < particles.size()) particles[i] = particles.back();
    particles.pop_back();
}

void ParticleAnimator::UpdateAnimator(std::vector<Particle>& particles, PrivateParticleInfo& privateInfo, float dt) {
    if (particles.empty()) return;
    // Stands after the empty check, so state 2 is reached only once there was a particle to see.
    if (autodestruct == 1) autodestruct = 2;
    if (stopSimulation) return;
    privateInfo.aabb = engine::Bounds();
    UpdateParticles(particles, privateInfo, dt * playbackSpeed);
    // An upper limit: birth size 2 growing by 0.5 over 3 seconds gives 2 * 1.5^3 = 6.75. Shrinking
    // particles are largest at birth.
    privateInfo.maxParticleSize = sizeGrow < 0.0f
                                      ? privateInfo.maxEmitterParticleSize
                                      : privateInfo.maxEmitterParticleSize * std::pow(1.0f + sizeGrow, privateInfo.maxEnergy);
}

void ParticleAnimator::AnimateColor(Particle& p, const std::array<Color32, 5>& keys) const {
    // Runs from 4 at birth down to 0 at death: 3 seconds left of 4 gives 3. The limit just under 4
    // keeps k + 1 inside the five keys, also for new particles, whose energy starts slightly above
    // startEnergy.
    const float f = MinOf(p.energy * 4.0f / p.startEnergy, 3.99999f);
    const int k = SaturatingInt(f);
    if (k < 0 || k > 3) {
        Debug::LogError("out of range", this);
        return;
    }
    const float frac = f - static_cast<float>(k);
    const int w = std::clamp(SaturatingInt(frac * 255.0f), 0, 1);
    const Color32 a = keys[static_cast<std::size_t>(k)], b = keys[static_cast<std::size_t>(k) + 1];
    auto channel = [w](std::uint8_t from, std::uint8_t to) {
        return static_cast<float>(from + w * (to - from)) / 255.0f;
    };
    p.color = engine::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

void ParticleAnimator::UpdateParticles(std::vector<Particle>& particles, PrivateParticleInfo& privateInfo, float dt) {
    engine::Transform* t = transform();
    // The axis must be in the space the velocities use, so whichever part is given in the other
    // space is converted first.
    Vector3 axis;
    if (privateInfo.useWorldSpace)
        axis = worldRotationAxis + (t ? t->TransformDirection(localRotationAxis) : localRotationAxis);
    else
        axis = localRotationAxis + (t ? t->InverseTransformDirection(worldRotationAxis) : worldRotationAxis);
    const Vector3 turn = axis * dt;
    // Raising to the power of dt makes the result independent of the frame rate: damping 0.25 over
    // half a second gives 0.5, the same as two quarter-second steps.
    const float damp = std::pow(damping, dt);
    const float grow = std::pow(1.0f + sizeGrow, dt);
    // Reversed because the remaining energy counts down, so a new particle starts at the
    // colorAnimation0 end.
    const std::array<Color32, 5> keys = {colorAnimation4, colorAnimation3, colorAnimation2, colorAnimation1,
                                         colorAnimation0};
    const Vector3 cube = rndForce * dt;

    std::size_t count = particles.size();
    // The index advances only for survivors; after a removal the same slot is examined again.
    for (std::size_t i = 0; i < count;) {
        Particle& p = particles[i];
        p.energy -= dt;
        // Not above zero (NaN too): dead. The former last particle takes this slot.
        if (!(p.energy > 0.0f)) {
            KillParticle(particles, i);
            --count;
            continue;
        }
        if (doesAnimateColor) AnimateColor(p, keys);
        p.velocity = p.velocity * damp + force * dt;
        p.velocity += RandomPointInsideCube(cube);
        // Adds a step at right angles to the velocity, which approximates a rotation for small
        // angles.
        p.velocity += Vector3::Cross(turn, p.velocity);
        p.size *= grow;
        // Uses the velocity just updated, and the bounds grow only after the move so that they
        // enclose the new position.
        p.position += p.velocity * dt;
        GrowBounds(privateInfo.aabb, p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

} // namespace Halvori4
