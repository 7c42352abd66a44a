/*
 * Tests the menu audio components by building small sound objects, running engine frames and
 * reading back the source's volume, pitch or clip. Stored preferences flow into the static
 * Settings volumes, and the binder next to each source multiplies the volume the source was built
 * with by the one of its channel. The radio tests add a station list on top and follow the
 * selection through clicks, ended clips and failed loads. Preferences are written before the
 * object is built, because activation and the first frames are when they take effect.
 */
#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "menus/AdjustAudioOnStart.h"
#include "menus/ControlAudioVolume.h"
#include "menus/LanguageShells.h"
#include "menus/RadioChanger.h"
#include "menus/Settings.h"
#include "menus/Tolmek_controllerDetector.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"

namespace {

using Channel = ControlAudioVolume::AudioType;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 1.0f) {
    // One channel at 1000 samples a second, so the sample count is the length in milliseconds:
    // 1.0f gives 1000 samples and a clip that ends after one second.
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
}

class VolumeControls : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Settings::Initialized = false;
        // Zero differs from the volumes the tests expect, so a source that was scaled without
        // loading the profile first shows up as silent.
        Settings::MusicVolume = Settings::SFXVolume = Settings::VoiceVolume = 0.0f;
    }
    void TearDown() override {
        // Registered assets, the time scale and the Settings flag are global and would carry over
        // into the next test, so each is put back here.
        for (const auto& name : registered) engine::Resources::RegisterAsset(name, {});
        engine::Time::SetTimeScale(1.0f);
        Settings::Initialized = false;
        MenusFixture::TearDown();
    }
    void Register(const std::string& name, float seconds = 1.0f) {
        registered.push_back(name);
        engine::Resources::RegisterAsset(name, [name, seconds] { return Clip(name, seconds); });
    }
    // A sound object: a source made with a designed volume and a clip, then its binder.
    static ControlAudioVolume* Sound(Channel channel, float designed, std::shared_ptr<engine::AudioClip> clip = nullptr,
                                     bool playOnAwake = false, std::vector<LanguageCode> voiced = {}) {
        auto* go = engine::GameObject::Create("Sound");
        // The object stays inactive while it is put together. Activating it only at the end lets
        // the components wake with volume, clip, languages and channel already in place.
        go->SetActive(false);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->volume = designed;
        source->clip = std::move(clip);
        source->playOnAwake = playOnAwake;
        // The languages are attached only when some are given, so the other tests run the binder
        // without an AudioLocalization beside it.
        if (!voiced.empty()) go->AddComponent<AudioLocalization>()->languageCode = voiced;
        go->AddComponent<ControlAudioVolume>()->audioType = channel;
        go->SetActive(true);
        return go->GetComponent<ControlAudioVolume>();
    }
    RadioChanger* Radio(int defaultTrack, std::vector<std::string> stations) {
        auto* go = engine::GameObject::Create("Radio Button");
        // Inactive until the end for the same reason as in Sound: the station list and the default
        // track must be set before the radio wakes.
        go->SetActive(false);
        go->AddComponent<engine::AudioSource>()->playOnAwake = false;
        go->AddComponent<ControlAudioVolume>()->audioType = Channel::Music;
        auto* radio = go->AddComponent<RadioChanger>();
        radio->defaultTrack = defaultTrack;
        radio->audios = std::move(stations);
        go->SetActive(true);
        return radio;
    }
    static std::string Playing(RadioChanger* radio) {
        engine::AudioSource* source = radio->audio();
        // A stopped source can still hold its last clip, so the name counts only while the source
        // plays; an empty string means silence.
        return source->isPlaying() && source->clip ? source->clip->name() : "";
    }
    std::vector<std::string> registered;
};

TEST_F(VolumeControls, EachChannelScalesItsSourcesFromTheProfile) {
    struct Case {
        const char* stored;   // the key set to 0.2, or none
        Channel channel;
        float expected;
    };
    // With no key stored a channel loads as 0.5, so 0.8 * 0.5 = 0.4; a stored 0.2 gives 0.8 * 0.2
    // = 0.16. The last row shows that a music key leaves the effects channel at its default.
    for (const Case& c : std::vector<Case>{{"", Channel::Music, 0.4f},
                                           {"", Channel::SFX, 0.4f},
                                           {"", Channel::Voice, 0.4f},
                                           {"MusicVolume", Channel::Music, 0.16f},
                                           {"SFXVolume", Channel::SFX, 0.16f},
                                           {"VoiceVolume", Channel::Voice, 0.16f},
                                           {"MusicVolume", Channel::SFX, 0.4f}}) {
        // Clearing the flag and all three keys makes each row load afresh; otherwise the volumes
        // of the row before would still be in force.
        Settings::Initialized = false;
        PlayerPrefsWrapper::DeleteKey("MusicVolume");
        PlayerPrefsWrapper::DeleteKey("SFXVolume");
        PlayerPrefsWrapper::DeleteKey("VoiceVolume");
        if (*c.stored) PlayerPrefsWrapper::SetFloat(c.stored, 0.2f);
        auto* binder = Sound(c.channel, 0.8f);
        binder->SetVolume(1.0f);   // before its first frame: nothing collected yet
        EXPECT_FLOAT_EQ(binder->audio()->volume, 0.8f) << c.stored;
        RunFrames(1);
        EXPECT_FLOAT_EQ(binder->audio()->volume, c.expected) << c.stored << " channel " << static_cast<int>(c.channel);
        EXPECT_TRUE(Settings::Initialized);
        engine::DestroyImmediate(binder->gameObject());
    }

    // The music slider moves music sources only.
    auto* music = Sound(Channel::Music, 0.8f);
    auto* sfx = Sound(Channel::SFX, 0.8f);
    RunFrames(1);
    // A slider value of 1 brings the music source back to its designed 0.8, which shows that
    // scaling starts from the designed volume and not from the current one. The effects source
    // keeps 0.8 * 0.5.
    Tolmek_controllerDetector::_OnMusicVolumeChange(1.0f);
    EXPECT_FLOAT_EQ(music->audio()->volume, 0.8f);
    EXPECT_FLOAT_EQ(sfx->audio()->volume, 0.4f);

    // A scene start reads the stored volumes again, whatever was loaded before.
    PlayerPrefsWrapper::SetFloat("MusicVolume", 0.3f);
    engine::GameObject::Create("Audio")->AddComponent<AdjustAudioOnStart>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(Settings::MusicVolume, 0.3f);
}

TEST_F(VolumeControls, PitchFollowsTheTimeScaleWithinItsLimits) {
    auto* binder = Sound(Channel::SFX, 1.0f);
    binder->changePitch = true;
    binder->minPitch = 0.5f;
    binder->maxPitch = 1.2f;
    // The pitch equals the time scale, clamped to the range 0.5 to 1.2: a scale of 0.1 is raised
    // to 0.5, 1.0 passes through, and 2.0 is cut to 1.2.
    for (auto [scale, pitch] : std::vector<std::pair<float, float>>{{0.1f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.2f}}) {
        engine::Time::SetTimeScale(scale);
        RunFrames(1);
        EXPECT_FLOAT_EQ(binder->audio()->pitch, pitch) << scale;
    }
}

TEST_F(VolumeControls, APlayOnAwakeClipIsSwappedForItsVoicedCopy) {
    Register("AR/GoalCall");
    Translations::SetCurrentLanguage(LanguageCode::AR);
    struct Case {
        std::vector<LanguageCode> voiced;
        const char* clip;
        const char* playing;   // empty: silent
    };
    // The copy is looked up as language, slash, clip name, and only if the current language is in
    // the list. With only ES listed the original plays; with AR listed but no such copy registered
    // the source stays silent instead of falling back to the original.
    for (const Case& c : std::vector<Case>{{{LanguageCode::AR, LanguageCode::ES}, "GoalCall", "AR/GoalCall"},
                                           {{LanguageCode::ES}, "GoalCall", "GoalCall"},
                                           {{LanguageCode::AR}, "NoCopy", ""},
                                           {{LanguageCode::AR}, "../GoalCall", ""}}) {
        auto* binder = Sound(Channel::Voice, 1.0f, Clip(c.clip), true, c.voiced);
        EXPECT_FALSE(binder->audio()->isPlaying());   // waits for its volume
        RunFrames(1);
        engine::AudioSource* source = binder->audio();
        EXPECT_EQ(source->isPlaying() && source->clip ? source->clip->name() : "", c.playing) << c.clip;
        engine::DestroyImmediate(binder->gameObject());
    }
}

TEST_F(VolumeControls, TheRadioCyclesItsStationsAndKeepsTheChoice) {
    for (const char* name : {"Radio/Station1", "Radio/Station2", "Radio/Station3"}) Register(name);
    const std::vector<std::string> stations = {"Radio/Station1", "Radio/Station2", "Radio/Station3"};

    // The stored selection is an index from zero and wins over the default track of -1, so 2 means
    // Station3.
    PlayerPrefsWrapper::SetInt("SelectedRadio", 2);
    RadioChanger* radio = Radio(-1, stations);
    EXPECT_EQ(RadioChanger::instance(), radio);
    EXPECT_TRUE(radio->audioIsLoading);
    RunFrames(2);
    EXPECT_EQ(Playing(radio), "Radio/Station3");
    // A click moves one station on and wraps at the end, from 2 to 0, and the new index is stored
    // at once, before the clip has loaded.
    radio->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("SelectedRadio"), 0);
    RunFrames(2);
    EXPECT_EQ(Playing(radio), "Radio/Station1");
    RunSeconds(1.1);   // the station ends: the next one starts and is stored
    EXPECT_EQ(Playing(radio), "Radio/Station2");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("SelectedRadio"), 1);

    // Slow motion slows the radio; while a clip loads an ended station does not advance.
    engine::Time::SetTimeScale(0.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(radio->audio()->pitch, 0.5f);
    engine::Time::SetTimeScale(1.0f);
    // To the radio a stopped source looks like a station that has ended. The loading flag has to
    // hold it at index 1 for three frames, and clearing the flag lets it advance to 2 on the next
    // one.
    radio->audio()->Stop();
    radio->audioIsLoading = true;
    RunFrames(3);
    EXPECT_EQ(radio->selected, 1);
    radio->audioIsLoading = false;
    RunFrames(1);
    EXPECT_EQ(radio->selected, 2);
    engine::DestroyImmediate(radio->gameObject());

    struct Stored {
        int stored, afterClick;
    };
    // Indices outside the list play nothing until a click adds one. 5 becomes 6, past the last
    // station, and wraps to 0; -1 becomes 0; -3 becomes -2, which is still no station, so the
    // radio stays silent.
    for (const Stored& s : std::vector<Stored>{{5, 0}, {-1, 0}, {-3, -2}}) {
        PlayerPrefsWrapper::SetInt("SelectedRadio", s.stored);
        radio = Radio(-1, stations);
        RunFrames(2);
        EXPECT_EQ(Playing(radio), "") << s.stored;
        // Nothing has played yet, so the radio must not take the silence for an ended station and
        // advance by itself.
        EXPECT_FALSE(radio->shouldRepeat);
        radio->gameObject()->SendMessage("OnClick");
        RunFrames(2);
        EXPECT_EQ(radio->selected, s.afterClick) << s.stored;
        EXPECT_EQ(Playing(radio) != "", s.afterClick >= 0) << s.stored;
        engine::DestroyImmediate(radio->gameObject());
    }
    // Destroying the radio has to clear the static instance, or later users would hold a pointer
    // to a dead component.
    EXPECT_EQ(RadioChanger::instance(), nullptr);
}

TEST_F(VolumeControls, AMissingStationIsLoggedAndSkippedASecondLater) {
    Register("Radio/Station1");
    Register("Radio/Station3");
    PlayerPrefsWrapper::SetInt("SelectedRadio", 0);
    RadioChanger* radio = Radio(-1, {"Radio/Station1", "Radio/Missing", "Radio/Station3"});
    RunFrames(2);
    RunSeconds(1.1);   // station 1 ends, the missing one is tried
    EXPECT_TRUE(log.Contains("=========== Can not find audio file Radio/Missing"));
    // The failed station stays selected and silent for a while; the next one is tried only after
    // about a second, which the second run of 1.1 seconds covers.
    EXPECT_EQ(Playing(radio), "");
    EXPECT_EQ(radio->selected, 1);
    RunSeconds(1.1);
    EXPECT_EQ(Playing(radio), "Radio/Station3");

    // A radio that never played stays silent after a missing first station.
    engine::DestroyImmediate(radio->gameObject());
    PlayerPrefsWrapper::SetInt("SelectedRadio", 1);
    radio = Radio(-1, {"Radio/Station1", "Radio/Missing", "Radio/Station3"});
    // Long enough for the one-second skip seen above to have happened, so an index still at 1
    // means that no skip was scheduled.
    RunSeconds(2.5);
    EXPECT_EQ(Playing(radio), "");
    EXPECT_EQ(radio->selected, 1);
}

} // namespace
