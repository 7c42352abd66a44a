/*
 * Plays one station clip at a time and moves on at a click or when the clip ends. Creation, click
 * and clip end all lead to StartLoading, which replaces any running load with a new Load routine
 * for the selected station. Load sets shouldRepeat and audioIsLoading, and OnFrame reads both to
 * decide when to advance.
 */
#include "menus/RadioChanger.h"

#include <memory>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UISprite.h"
#include "menus/ControlAudioVolume.h"
#include "session/GameSession.h"
#include "ui/UITextureDynamic.h"

engine::Ref<RadioChanger> RadioChanger::_instance;

RadioChanger::RadioChanger() { RegisterMessage("OnClick", &RadioChanger::OnClick); }

RadioChanger* RadioChanger::instance() {
    if (!_instance) _instance = engine::FindObjectOfType<RadioChanger>();
    return _instance.get();
}

engine::AudioSource* RadioChanger::audio() {
    if (!audioFetched_) {
        // Set before the lookup, so a missing audio source is searched for only once.
        audioFetched_ = true;
        _audio = GetComponent<engine::AudioSource>();
    }
    return _audio.get();
}

std::string RadioChanger::StationOf(int index) const {
    if (index >= 0 && index < static_cast<int>(audios.size())) return audios[static_cast<std::size_t>(index)];
    return kNoMusic;
}

void RadioChanger::OnCreate() {
    if (!texture) texture = GetComponentInChildren<UITextureDynamic>(true);
    if (!controlAudioVolume) controlAudioVolume = GetComponent<ControlAudioVolume>();
    selected = PlayerPrefsWrapper::GetInt(key, defaultTrack);
    StartLoading();
}

void RadioChanger::SwitchFrom(int current) {
    const int last = static_cast<int>(audios.size()) - 1;
    // With three stations the order is 0, 1, 2, 0, and the -1 of a silent radio leads to 0. An
    // empty list gives 0 too, which StationOf turns into no music.
    selected = current < last ? current + 1 : 0;
    PlayerPrefsWrapper::SetInt(key, selected);
    StartLoading();
}

void RadioChanger::OnClick() { SwitchFrom(PlayerPrefsWrapper::GetInt(key, defaultTrack)); }

void RadioChanger::StartLoading() {
    StopAllRoutines();
    if (gameObject()->activeInHierarchy()) StartRoutine(Load(StationOf(selected)));
}

void RadioChanger::OnFrame() {
    engine::AudioSource* source = audio();
    if (!source) return;
    // The source is also silent during a load, so without the loading flag a station would be
    // skipped before it started.
    if (shouldRepeat && !source->isPlaying() && !audioIsLoading) SwitchFrom(selected);
    source->pitch = thisPitch * GameSession::timeScale();
}

void RadioChanger::ShowState(const std::string& picture) {
    if (sprite) sprite->SetSpriteName(picture);
    if (texture) texture->SetFile(picture);
}

// The station is taken by value because the routine outlives the call that started it.
engine::Routine RadioChanger::Load(std::string station) {
    if (engine::AudioSource* source = audio()) source->Stop();
    if (station == kNoMusic) {
        ShowState(MusicOff);
        shouldRepeat = false;
        co_return;
    }
    ShowState(MusicOn);
    audioIsLoading = true;
    std::shared_ptr<engine::AudioClip> clip;
    if (engine::Resources::IsSafeName(station)) {
        auto request = engine::Resources::LoadAsync(station);
        co_await engine::WaitFor(request);
        clip = std::dynamic_pointer_cast<engine::AudioClip>(request->asset);
    }
    if (!clip) {
        Debug::LogError("=========== Can not find audio file " + station, this);
        // The loading flag is still set during this wait, so OnFrame cannot race through missing
        // stations frame by frame.
        co_await engine::WaitForSeconds(1.0f);
    } else if (engine::AudioSource* source = audio()) {
        source->clip = clip;
        source->Play();
        shouldRepeat = true;
    }
    audioIsLoading = false;
    co_await engine::NextFrame();
}

void RadioChanger::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(texture);
    map.Remap(sprite);
    map.Remap(controlAudioVolume);
    map.Remap(_audio);
}
