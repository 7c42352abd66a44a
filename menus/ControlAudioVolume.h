#pragma once
// Binds the audio sources of its object to one volume category of the settings: each plays
// at its initial volume times the category's volume.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class AudioSource;
}

class ControlAudioVolume : public engine::Behaviour {
public:
    enum class AudioType { SFX = 0, Music = 1, Voice = 2 };
    AudioType audioType = AudioType::SFX;

    static float CategoryVolume(AudioType type);
    void Apply();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    struct Source {
        engine::Ref<engine::AudioSource> source;
        float initialVolume = 1.0f;
    };
    std::vector<Source> sources_;
};
