#pragma once
// Binds the audio sources of its object to one volume channel of the settings: each plays at
// the volume it was made with times the channel's volume. The pitch can follow the game's time
// scale, and a voiced clip is swapped for the copy recorded in the player's language.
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
    std::vector<engine::Ref<engine::AudioSource>> audios;
    std::vector<float> init_volumes;
    bool changePitch = false;
    float originalPitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;

    // The channel's volume in Settings.
    static float ChannelVolume(AudioType type);
    // Reads the three volumes from the profile (0.5 when absent).
    static void LoadVolumes();

    // Each collected source at its initial volume times masterVolume; nothing before the
    // sources are collected.
    void SetVolume(float masterVolume);
    // The object's first audio source, fetched once.
    engine::AudioSource* audio();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void PlayOnAwake();
    engine::Ref<engine::AudioSource> _audio;
    bool audioFetched_ = false;
};
