/*
 * Holds the blow-off's references, speed threshold and armed state between frames.
 */
#pragma once
// The turbo blow-off: a sound and an effect when the throttle lifts at speed.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
namespace engine {
class AudioClip;
class AudioSource;
}

class Turbo : public engine::Behaviour {
public:
    engine::Ref<CarControl> control;
    std::shared_ptr<engine::AudioClip> Turbosound;
    engine::Ref<engine::AudioSource> mainAudio;
    bool checkInput = false;
    // 0 means armed, 1 means spent. Starting at 1 prevents a blow-off before the first full
    // throttle.
    int Turbocount = 1;
    float velocity = 0.0f;
    engine::Ref<engine::GameObject> Turboeffect;
    // The effect is switched off below this speed; a blow-off needs 5 more.
    float TurboVelocity = 15.0f;

    void Turbokit();
    int blowOffs() const { return blowOffs_; }

    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    int blowOffs_ = 0;
};
