/*
 * Sets a source's volume to Volume times its own starting volume, and to 0 while the time scale is
 * 0. Attach takes up the source once, on create or start; SetVolume recomputes the product, and
 * OnFrame handles pausing, resuming and pitch.
 */
#include "car/vehicle/ControlAudioVolumeKavo.h"

#include "engine/Mathf.h"
#include "engine/audio/AudioSource.h"
#include "menus/Settings.h"
#include "session/GameSession.h"

float ControlAudioVolumeKavo::CategoryVolume(AudioTypeKavo type) {
    switch (type) {
    case AudioTypeKavo::Music: return Settings::MusicVolume;
    case AudioTypeKavo::Voice: return Settings::VoiceVolume;
    default: return Settings::SFXVolume;
    }
}

void ControlAudioVolumeKavo::Attach() {
    if (!audios.empty()) return;
    engine::AudioSource* s = GetComponent<engine::AudioSource>();
    if (!s) return;
    audios.assign(1, s);
    // The source's own volume must be saved before SetVolume overwrites it: 0.8 with a category
    // volume of 0.5 then plays at 0.4.
    init_volumes.assign(1, s->volume);
    Volume = CategoryVolume(audioType);
    SetVolume();
}

void ControlAudioVolumeKavo::OnCreate() { Attach(); }

// A source added after this control is taken up here.
void ControlAudioVolumeKavo::OnStart() { Attach(); }

void ControlAudioVolumeKavo::SetVolume(float master) {
    Volume = master;
    SetVolume();
}

void ControlAudioVolumeKavo::SetVolume() {
    if (engine::AudioSource* s = source()) s->volume = Volume * initVolume();
}

void ControlAudioVolumeKavo::ChangeInitVolume(float v) {
    if (init_volumes.empty()) return;
    init_volumes[0] = v;
    // While paused the new value is only stored, and Resume applies it.
    if (engine::AudioSource* s = source()) s->volume = GameSession::timeScale() == 0.0f ? 0.0f : Volume * v;
}

void ControlAudioVolumeKavo::Pause() {
    if (engine::AudioSource* s = source()) s->volume = 0.0f;
}

void ControlAudioVolumeKavo::Resume() { SetVolume(); }

void ControlAudioVolumeKavo::OnFrame() {
    const float scale = GameSession::timeScale();
    if (scale == 0.0f) {
        was_paused = true;
        // Repeated each paused frame, so a SetVolume made during the pause is silenced again.
        Pause();
    } else if (was_paused) {
        was_paused = false;
        Resume();
    }
    if (changePitch)
        if (engine::AudioSource* s = source()) s->pitch = engine::Mathf::Clamp(originalPitch * scale, minPitch, maxPitch);
}

void ControlAudioVolumeKavo::RemapReferences(const engine::ReferenceMap& map) { map.Remap(audios); }
