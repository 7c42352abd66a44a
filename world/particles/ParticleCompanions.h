#pragma once
// Inert companions of the particle system: a collider that collides nothing and two legacy
// screen elements kept for the content that carries them.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector3.h"
#include "world/particles/ParticleEmitter.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

namespace Halvori4 {

class WorldParticleCollider : public engine::Behaviour {
public:
    // Does nothing; the emitter never calls it.
    void UpdateParticleCollider(std::vector<ParticleEmitter::Particle>& particles,
                                ParticleEmitter::PrivateParticleInfo& privateInfo, float dt);
};

class GUIText : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
};

class GUITexture : public engine::Behaviour {
public:
    engine::Color color;
    std::shared_ptr<engine::Texture> texture;
    engine::Rect pixelInset;

    // Not supported: logs an error and answers false.
    bool HitTest(engine::Vector3 screenPosition) const;
};

} // namespace Halvori4
