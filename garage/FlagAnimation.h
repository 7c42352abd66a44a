#pragma once
// A waving cloth flag: shows the player's flag country and blends its "idle" and "wave2"
// states by how fast the flag moves.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class Animation;
class AnimationState;
}

class FlagAnimation : public engine::Behaviour {
public:
    std::string country;
    engine::Vector3 oldPos;

    void FixFlag();
    // The blend for a flag moving at speed units per second: wave weight (and speed) v,
    // idle weight 1 - v, with v = speed / 10 within 0 .. 100.
    static float WaveWeight(float speed);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    engine::AnimationState* flagAnimation_idle = nullptr;
    engine::AnimationState* flagAnimation_wave = nullptr;
    engine::Ref<engine::Animation> animation_;
};
