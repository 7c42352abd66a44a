#pragma once
// The running scene's sound manager, as far as the level loader needs it: a queue of pending
// clips on one audio source, and stopping everything.
#include <deque>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
}

class SoundManager : public engine::Behaviour {
public:
    static engine::Ref<SoundManager> instance;
    std::deque<std::shared_ptr<engine::AudioClip>> queue;

    // Empties the queue, turns looping off, stops the source and clears its clip.
    void StopAllAudio();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
