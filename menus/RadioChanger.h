#pragma once
// The race radio: a list of station clips in the resources, a button that switches to the
// next one, the choice kept in a preference, and the next station when one ends.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class AudioSource;
class UISprite;
}
class ControlAudioVolume;
class UITextureDynamic;

class RadioChanger : public engine::Behaviour {
public:
    static constexpr const char* kNoMusic = "NOMUSIC";

    RadioChanger();
    RadioChanger(const RadioChanger&) = default;

    std::string MusicOn = "music";
    std::string MusicOff = "music_off";
    std::string key = "SelectedRadio";
    int defaultTrack = -1;
    std::vector<std::string> audios;
    engine::Ref<UITextureDynamic> texture;
    engine::Ref<engine::UISprite> sprite;
    engine::Ref<ControlAudioVolume> controlAudioVolume;
    int selected = -1;
    bool shouldRepeat = false;
    bool isMute = false;
    bool audioIsLoading = false;
    float thisPitch = 1.0f;

    // The scene's radio, looked up again once the stored one is gone.
    static RadioChanger* instance();

    void OnClick();
    void LoadSong(const std::string& songName) {}
    void Mute() {}
    engine::AudioSource* audio();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static engine::Ref<RadioChanger> _instance;
    // The station of an index; "NOMUSIC" outside the list.
    std::string StationOf(int index) const;
    void SwitchFrom(int current);
    void StartLoading();
    void ShowState(const std::string& picture);
    engine::Routine Load(std::string station);
    engine::Ref<engine::AudioSource> _audio;
    bool audioFetched_ = false;
};
