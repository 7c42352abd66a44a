#pragma once
// Pulses the bloom threshold from min to max once per period, with a heartbeat sound at
// the start of each pulse. "DoPulse" starts a new pulse.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class AudioClip; class Bloom; }

class HeartBeat : public engine::Behaviour {
public:
    HeartBeat();

    std::shared_ptr<engine::AudioClip> sound;
    float period = 1.0f;
    bool onePulse = false;
    float min = 0.0f;
    float max = 1.0f;
    float elapsed = 0.0f;
    engine::Ref<engine::Bloom> bloom;

    void DoPulse();

protected:
    void OnStart() override;
    void OnFrame() override;
};
