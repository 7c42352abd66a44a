#pragma once
// Plays the looping horn (the audio source of the child "Horn") while the car's control
// says honk.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
namespace engine { class AudioSource; }

class Horn : public engine::Behaviour {
public:
    engine::Ref<CarControl> carControl;
    engine::Ref<engine::AudioSource> aSource;

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
