#pragma once
// The volume control beside an audio source: applies the player's volume of its category,
// silences the source while the game's time scale is 0 and optionally follows it in pitch.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class AudioSource; }

enum class AudioTypeKavo { SFX = 0, Music = 1, Voice = 2 };
enum class UpdateType { None = 0, EveryFixedUpdate = 1, EveryUpdate = 2 };

class ControlAudioVolumeKavo : public engine::Behaviour {
public:
    AudioTypeKavo audioType = AudioTypeKavo::SFX;
    UpdateType updateType = UpdateType::None;
    std::vector<engine::Ref<engine::AudioSource>> audios;
    std::vector<float> init_volumes;
    float Volume = 0.0f;
    bool changePitch = false;
    float originalPitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    bool was_paused = false;

    // The player's volume of a category.
    static float CategoryVolume(AudioTypeKavo type);

    void SetVolume(float master);
    void SetVolume();
    void ChangeInitVolume(float v);
    void Pause();
    void Resume();
    float initVolume() const { return init_volumes.empty() ? 0.0f : init_volumes[0]; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Attach();
    engine::AudioSource* source() const { return audios.empty() ? nullptr : audios[0].get(); }
};
