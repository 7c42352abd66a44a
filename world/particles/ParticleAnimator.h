#pragma once
// Ages, moves, colours and grows the particles of the emitter on the same object, removes
// the dead ones and rebuilds the store's bounds. The emitter calls it once a frame.
#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vector3.h"
#include "world/particles/ParticleEmitter.h"

namespace engine { class RandomStream; }

namespace Halvori4 {

class ParticleAnimator : public engine::Behaviour {
public:
    using Particle = ParticleEmitter::Particle;
    using PrivateParticleInfo = ParticleEmitter::PrivateParticleInfo;

    bool doesAnimateColor = false;
    engine::Color32 colorAnimation0, colorAnimation1, colorAnimation2, colorAnimation3, colorAnimation4;
    engine::Vector3 worldRotationAxis;    // radians per second, world axes
    engine::Vector3 localRotationAxis;    // radians per second, the object's axes
    float sizeGrow = 0.0f;                // 0.5: 50 % larger each second
    engine::Vector3 rndForce;
    engine::Vector3 force;
    float damping = 1.0f;                 // velocity factor per second
    float playbackSpeed = 1.0f;           // multiplies the frame time
    int autodestruct = 0;                 // 0 off, 1 armed, 2 after particles were seen; destroys nothing
    bool stopSimulation = false;
    std::array<engine::Color32, 5> colorAnimation{};   // keys 0..4, filled at creation, not read

    void UpdateAnimator(std::vector<Particle>& particles, PrivateParticleInfo& privateInfo, float dt);
    void UpdateParticles(std::vector<Particle>& particles, PrivateParticleInfo& privateInfo, float dt);
    static void KillParticle(std::vector<Particle>& particles, std::size_t i);
    engine::Vector3 RandomPointInsideCube(engine::Vector3 extents) const;
    bool WillAutoDestructIfNoParticles(const PrivateParticleInfo&) const { return false; }

    // The random numbers drawn (the engine-wide stream unless set; not owned).
    engine::RandomStream& random() const;
    void SetRandomStream(engine::RandomStream* stream) { random_ = stream; }

protected:
    void OnCreate() override;

private:
    void AnimateColor(Particle& p, const std::array<engine::Color32, 5>& keys) const;
    engine::RandomStream* random_ = nullptr;
};

} // namespace Halvori4
