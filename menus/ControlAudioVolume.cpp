#include "menus/ControlAudioVolume.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "menus/Settings.h"

float ControlAudioVolume::CategoryVolume(AudioType type) {
    switch (type) {
    case AudioType::Music: return Settings::MusicVolume;
    case AudioType::Voice: return Settings::VoiceVolume;
    case AudioType::SFX: break;
    }
    return Settings::SFXVolume;
}

void ControlAudioVolume::OnStart() {
    if (!Settings::Initialized) {
        Settings::LoadVolumes();
        Settings::Initialized = true;
    }
    for (auto* source : gameObject()->GetComponents<engine::AudioSource>()) sources_.push_back({source, source->volume});
    Apply();
}

void ControlAudioVolume::OnFrame() { Apply(); }

void ControlAudioVolume::Apply() {
    const float volume = CategoryVolume(audioType);
    for (auto& s : sources_)
        if (s.source) s.source->volume = s.initialVolume * volume;
}
