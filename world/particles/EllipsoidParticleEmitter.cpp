/*
 * Gives new particles their life, position, velocity, spin, colour and size. SetupParticles walks
 * the new tail of the store, and SetupParticle combines a random point between the ellipsoids with
 * the emitter's path and the velocity offset the base class computed. Points and directions are
 * made in emitter axes and then turned by the rotation passed in, which is the identity for
 * local-space particles.
 */
#include "world/particles/EllipsoidParticleEmitter.h"

#include <cmath>

#include "engine/Time.h"

using engine::Quaternion;
using engine::Vector3;

namespace Halvori4 {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kMinLength = 0.00001f;

// Very short vectors give zero, which keeps a spawn point on an axis or at the centre from
// dividing by zero.
Vector3 Divided(Vector3 v, float length) { return length > kMinLength ? v / length : Vector3::zero(); }
} // namespace

void EllipsoidParticleEmitter::SetupParticles(std::vector<Particle>& store, Vector3 velocityOffset, Quaternion rotation,
                                              int firstIndex) {
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = firstIndex > 0 ? static_cast<std::size_t>(firstIndex) : 0; i < store.size(); ++i)
        SetupParticle(store[i], velocityOffset, rotation, dt);
}

void EllipsoidParticleEmitter::TangentDirections(Vector3 point, Vector3& first, Vector3& second, Vector3& third) {
    const float x = point.x, y = point.y, z = point.z;
    // Perpendicular to the point in the xz plane: (3, 0, 4) gives (0.8, 0, -0.6).
    first = Divided(Vector3(z, 0.0f, -x), std::sqrt(x * x + z * z));
    second = Divided(Vector3(x, 0.0f, -y), std::sqrt(x * x + y * y));
    third = Divided(point, point.magnitude());
}

void EllipsoidParticleEmitter::SetupParticle(Particle& p, Vector3 velocityOffset, Quaternion rotation, float dt) {
    InitParticleEnergy(p, dt);

    // Spread along the emitter's path over the frame.
    const float alongVelocity = Uniform(0.0f, dt);
    const float alongPath = Uniform(0.0f, 1.0f);
    // A random spot on the path keeps a fast emitter from dropping its particles in one clump per
    // frame.
    p.position = previousEmitterPos + velocityOffset * alongVelocity + (emitterPos - previousEmitterPos) * alongPath;

    // Kept unrotated because TangentDirections below needs it in emitter axes.
    const Vector3 point = RandomPointBetweenEllipsoid(m_Ellipsoid, m_MinEmitterRange);
    p.position += rotation * point;

    const Vector3 spread = Vector3::Scale(rndVelocity, RandomPointInsideUnitSphere());
    p.velocity = velocityOffset + rotation * spread;

    p.rotation = rndInitialRotations ? Uniform(0.0f, kTwoPi) : 0.0f;
    const float spin = Uniform(-rndAngularVelocity, rndAngularVelocity);
    // With 90 and a random part of 10, the spin lies between 80 and 100 degrees per second, stored
    // as about 1.40 to 1.75 radians.
    p.angularVelocity = (angularVelocity + spin) * kDegToRad;

    Vector3 first, second, third;
    TangentDirections(point, first, second, third);
    p.velocity += rotation * (first * tangentVelocity.x);
    p.velocity += rotation * (second * tangentVelocity.y);
    p.velocity += rotation * (third * tangentVelocity.z);

    p.color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    p.size = Uniform(minSize, maxSize);
}

} // namespace Halvori4
