#pragma once
// The emitter that spawns particles between two ellipsoids around its object, spread along
// the object's path over the frame, with random and tangential start velocities.
#include "world/particles/ParticleEmitter.h"

namespace Halvori4 {

class EllipsoidParticleEmitter : public ParticleEmitter {
public:
    engine::Vector3 m_Ellipsoid;          // semi-axes, emitter axes
    float m_MinEmitterRange = 0.0f;       // 0 fills the ellipsoid, near 1 keeps to its surface
    bool rndInitialRotations = false;

    void SetupParticles(std::vector<Particle>& store, engine::Vector3 velocityOffset, engine::Quaternion rotation,
                        int firstIndex) override;
    void SetupParticle(Particle& p, engine::Vector3 velocityOffset, engine::Quaternion rotation, float dt);

    // The three start directions of a spawn point: two tangents and the normal, each zero
    // where its length is 0.00001 or less.
    static void TangentDirections(engine::Vector3 point, engine::Vector3& first, engine::Vector3& second,
                                  engine::Vector3& third);
};

} // namespace Halvori4
