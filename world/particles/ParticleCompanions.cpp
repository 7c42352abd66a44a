/*
 * Leaves particles and bookkeeping untouched in the collider, while the hit test ignores its
 * position and reports a miss.
 */
#include "world/particles/ParticleCompanions.h"

#include "core/Debug.h"

namespace Halvori4 {

void WorldParticleCollider::UpdateParticleCollider(std::vector<ParticleEmitter::Particle>&,
                                                   ParticleEmitter::PrivateParticleInfo&, float) {}

bool GUITexture::HitTest(engine::Vector3) const {
    Debug::LogError("Fix this", this);
    return false;
}

} // namespace Halvori4
