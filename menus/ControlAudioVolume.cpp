/*
 * Scales each audio source of the object from its own base volume. OnCreate stops the first
 * source; OnStart makes sure the settings are loaded, records the base volumes, scales them and
 * only then starts playback, so a sound begun here starts at the scaled level. Later SetVolume
 * calls work from the recorded bases, not from the current volumes. OnFrame touches only the
 * pitch.
 */
#include "menus/ControlAudioVolume.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/LanguageShells.h"
#include "menus/Settings.h"
#include "session/GameSession.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"

float ControlAudioVolume::ChannelVolume(AudioType type) {
    switch (type) {
    case AudioType::Music: return Settings::MusicVolume;
    case AudioType::Voice: return Settings::VoiceVolume;
    // SFX leaves the switch so that a value outside the enum also gets the SFX volume.
    case AudioType::SFX: break;
    }
    return Settings::SFXVolume;
}

void ControlAudioVolume::LoadVolumes() { Settings::LoadVolumes(); }

engine::AudioSource* ControlAudioVolume::audio() {
    // The flag, not the pointer, marks the lookup as done, so an object without a source is not
    // searched again at each call.
    if (!audioFetched_) {
        audioFetched_ = true;
        _audio = GetComponent<engine::AudioSource>();
    }
    return _audio.get();
}

void ControlAudioVolume::OnCreate() {
    // A play-on-awake source waits for the volume before it starts.
    if (engine::AudioSource* source = audio()) source->Stop();
}

void ControlAudioVolume::OnStart() {
    // Initialized is shared, so the first binder to start loads the profile and later ones skip
    // it.
    if (!Settings::Initialized) {
        LoadVolumes();
        Settings::Initialized = true;
    }
    audios.clear();
    init_volumes.clear();
    for (auto* source : gameObject()->GetComponents<engine::AudioSource>()) {
        audios.emplace_back(source);
        // The base must be read before SetVolume runs: 0.8 on a channel at 0.5 plays at 0.4, and
        // taking 0.4 as the base would then give 0.2.
        init_volumes.push_back(source->volume);
    }
    SetVolume(ChannelVolume(audioType));
    PlayOnAwake();
}

void ControlAudioVolume::PlayOnAwake() {
    engine::AudioSource* source = audio();
    // A source its owner started after the binder came is left playing as it is.
    if (!source || !source->clip || !source->playOnAwake || source->isPlaying()) return;
    auto* localization = GetComponent<AudioLocalization>();
    const LanguageCode language = Translations::CurrentLanguage();
    if (localization && std::find(localization->languageCode.begin(), localization->languageCode.end(), language) !=
                            localization->languageCode.end()) {
        const std::string name = LanguageName(language) + "/" + source->clip->name();
        // A name that loads nothing leaves the source silent.
        source->clip = engine::Resources::IsSafeName(name) ? engine::Resources::Load<engine::AudioClip>(name) : nullptr;
    }
    source->Play();
}

void ControlAudioVolume::SetVolume(float masterVolume) {
    // Both lists are public and may differ in length, so the shorter one bounds the loop.
    const std::size_t n = std::min(audios.size(), init_volumes.size());
    for (std::size_t i = 0; i < n; ++i)
        if (engine::AudioSource* source = audios[i].get()) source->volume = init_volumes[i] * masterVolume;
}

void ControlAudioVolume::OnFrame() {
    if (!changePitch) return;
    engine::AudioSource* source = audio();
    if (!source) return;
    const float pitch = originalPitch * GameSession::timeScale();
    // With bounds 0.5 and 2, a base pitch of 1 at time scale 0.25 is held at 0.5; the default
    // bounds pin it to 1.
    source->pitch = std::min(std::max(pitch, minPitch), maxPitch);
}

void ControlAudioVolume::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(audios);
    map.Remap(_audio);
}
