#pragma once
// Helpers of the particle tests: a random stream that plays a script, and an object with an
// emitter (and optionally an animator and a renderer).
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleEmitter.h"
#include "world/particles/ParticleRenderer.h"

// Plays the given raw values, then zeros. value() of a raw u is (u & 0x7FFFFF) / 8388607.
class ScriptedStream : public engine::RandomStream {
public:
    static constexpr std::uint32_t kOne = 0x7FFFFF;     // value() == 1
    static constexpr std::uint32_t kZero = 0;           // value() == 0
    explicit ScriptedStream(std::vector<std::uint32_t> script) : script_(std::move(script)) {}
    std::uint32_t NextUInt() override {
        ++drawn;
        return next_ < script_.size() ? script_[next_++] : 0u;
    }
    int drawn = 0;

private:
    std::vector<std::uint32_t> script_;
    std::size_t next_ = 0;
};

template <class Emitter = Halvori4::ParticleEmitter>
Emitter* MakeEmitter(const char* name = "Particles", engine::Vector3 at = engine::Vector3::zero(), bool animator = false,
                     bool renderer = false) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* e = go->AddComponent<Emitter>();
    if (animator) go->AddComponent<Halvori4::ParticleAnimator>();
    if (renderer) go->AddComponent<Halvori4::ParticleRenderer>();
    return e;
}

inline Halvori4::ParticleEmitter::Particle MakeParticle(engine::Vector3 position, float size, float energy = 10.0f,
                                                        float startEnergy = 10.0f) {
    Halvori4::ParticleEmitter::Particle p;
    p.position = position;
    p.size = size;
    p.energy = energy;
    p.startEnergy = startEnergy;
    p.color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return p;
}
