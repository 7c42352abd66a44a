/*
 * Plays rewarded videos from one object that outlives scene changes, silences the game meanwhile
 * and turns the reward event into a profile change. What a video is for is kept in shared state, a
 * reward mark or carId, written before the video starts and read when the reward event arrives.
 * With a carId the reward goes through OnCarVideo and may open the car's countdown; without one it
 * follows the marks. VideoAdCount, set back on scene load, holds the exit and play adverts to one
 * between them per scene.
 */
#include "rankings/AdManager.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/TimerUtil.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "garage/CameraRotate.h"
#include "menus/MusicManager.h"
#include "menus/SoundManager.h"
#include "platform/RewardedVideo.h"
#include "profile/BuyCurrencyButton.h"
#include "profile/GameData.h"
#include "rankings/AdManagerPlaylist.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

engine::Ref<AdManager> AdManager::Instance;

namespace {

using Video = platform::RewardedVideo;

// Set when the first exit advert starts. Until then only the exit advert can run of the two
// automatic ones, afterwards only the play advert.
const char* const kFirstTimeNoAd = "FirstTimeNoAd";
constexpr float kHoldGarageRotation = 1000.0f;

void NoAdAvailable() {
    if (auto* dialog = GuiManager::ShowNoAdAvailable()) GuiManager::SetGui(dialog, "");
}

const char* BoolText(bool b) { return b ? "True" : "False"; }

bool FirstTimeNoAdSet() { return engine::PlayerPrefs::GetInt(kFirstTimeNoAd, 0) != 0; }

// Replaces each colon in the user id with an underscore, so "a:1" becomes "a_1".
std::string DynamicUserId() {
    std::string id = ConfigFile::UserId();
    for (char& c : id)
        if (c == ':') c = '_';
    return id;
}

} // namespace

void AdManager::OnCreate() {
    // A duplicate leaves before Init and so never subscribes to the video events; the check in
    // OnDestroyed then keeps it from clearing the first manager's Instance.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());   // one manager for the run
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Init();
    TimerUtil::Init();
}

void AdManager::OnDestroyed() {
    // Several handlers capture this object, so their subscriptions must not outlive it.
    videoEvents_.clear();
    if (Instance.get() == this) Instance = nullptr;
}

void AdManager::OnActivated() {
    // The subscription is held only while the component is active; a scene loaded in between does
    // not reset the count.
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void AdManager::OnDeactivated() { sceneLoaded_ = {}; }

void AdManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { VideoAdCount = 0; }

void AdManager::OnAppPause(bool paused) {
    Video::onApplicationPause(paused);
    Debug::Log(paused ? "AdManager app pause" : "AdManager app Resume");
}

void AdManager::Init() {
    Debug::Log("AdManager Init start");
    // Keeps a second Init from subscribing again, which would grant each reward twice.
    if (!videoEvents_.empty()) return;
    videoEvents_.push_back(Video::RewardedVideoAdOpenedEvent.Subscribe([this] {
        Debug::Log("RewardedVideoAdOpenedEvent");
        Mute(true);
    }));
    videoEvents_.push_back(Video::RewardedVideoAdClickedEvent.Subscribe([](const platform::RewardedVideoPlacement& p) {
        Debug::Log("RewardedVideoAdClickedEvent : " + p.placementName);
    }));
    videoEvents_.push_back(Video::RewardedVideoAdClosedEvent.Subscribe([this] {
        Debug::Log("RewardedVideoAdClosedEvent");
        Mute(false);
    }));
    videoEvents_.push_back(Video::RewardedVideoAvailabilityChangedEvent.Subscribe([](bool available) {
        Debug::Log(std::string("RewardedVideoAvailabilityChangedEvent : ") + BoolText(available));
    }));
    videoEvents_.push_back(
        Video::RewardedVideoAdStartedEvent.Subscribe([] { Debug::Log("RewardedVideoAdStartedEvent"); }));
    videoEvents_.push_back(Video::RewardedVideoAdEndedEvent.Subscribe([] { Debug::Log("RewardedVideoAdEndedEvent"); }));
    videoEvents_.push_back(Video::RewardedVideoAdRewardedEvent.Subscribe([this](const platform::RewardedVideoPlacement& p) {
        // The marks are cleared only after onVideoAdCompleted has read them; left set, they would
        // be granted again with the next video. The placement name is what arrives there as
        // adNetwork.
        onVideoAdCompleted(true, p.placementName);
        nosReward = fuelReward = coinsReward = false;
    }));
    videoEvents_.push_back(Video::RewardedVideoAdShowFailedEvent.Subscribe([](const platform::RewardedVideoError& e) {
        Debug::LogError("RewardedVideoAdShowFailedEvent : " + e.description);
    }));
}

// Effects and music have separate audio sources, and either may be missing without stopping the
// other.
void AdManager::Mute(bool mute) {
    if (SoundManager::Instance)
        if (auto* audio = SoundManager::Instance->audio()) audio->mute = mute;
    if (auto* music = engine::FindObjectOfType<MusicManager>())
        if (music->audio) music->audio->mute = mute;
}

// Being false without a manager, this also lets ShowMarked use Instance unchecked once it has
// returned true.
bool AdManager::isVideoAdAvailable() { return Instance && Video::isRewardedVideoAvailable(); }

void AdManager::ShowRewardedAd() {
    // The user id is read afresh and handed over before each showing, so a changed id takes effect
    // with the next video.
    Video::setDynamicUserId(DynamicUserId());
    Video::showRewardedVideo();
}

namespace {

// The member pointer names the mark to set, so the three reward kinds share one path. The mark
// goes up before the video starts, because the reward event reads it; with no video it is taken
// down so that it cannot count for a later one.
void ShowMarked(bool AdManager::*mark) {
    if (AdManager::isVideoAdAvailable()) {
        AdManager::Instance.get()->*mark = true;
        AdManager::ShowRewardedAd();
        return;
    }
    if (AdManager::Instance) AdManager::Instance.get()->*mark = false;
    NoAdAvailable();
}

} // namespace

void AdManager::ShowNosRewardAd() { ShowMarked(&AdManager::nosReward); }
void AdManager::ShowFuelRewardAd() { ShowMarked(&AdManager::fuelReward); }
void AdManager::ShowCoinsRewardAd() { ShowMarked(&AdManager::coinsReward); }

void AdManager::ShowAdPlaylist(const std::string& car) {
    // The car is stored even when no video is available, so the overload without an argument can
    // try again for the same car. An empty id sends the reward down the general path.
    if (Instance) Instance->carId = car;
    if (isVideoAdAvailable()) ShowRewardedAd();
    else NoAdAvailable();
}

void AdManager::ShowAdPlaylist() { ShowAdPlaylist(Instance ? Instance->carId : std::string()); }

void AdManager::ShowGameExitAd() {
    if (FirstTimeNoAdSet() || VideoAdCount > 0) return;
    if (Video::isRewardedVideoPlacementCapped(kGameExitPlacement)) {
        Debug::Log("ShowGameExitAd : placement capped");
        return;
    }
    if (!isVideoAdAvailable()) {
        Debug::LogError("ShowGameExitAd : No Ad showed");
        return;
    }
    // Count and flag change only after every check has passed, so a capped or unavailable video
    // uses up neither.
    ++VideoAdCount;
    engine::PlayerPrefs::SetInt(kFirstTimeNoAd, 1);
    ShowRewardedAd();
}

void AdManager::ShowPlayGameAd() {
    // After an exit advert the flag is set but the count is 1, so this still returns; the next
    // scene load puts the count at 0 and lets the play advert through.
    if (!FirstTimeNoAdSet() || VideoAdCount > 0) return;
    if (!isVideoAdAvailable()) {
        Debug::LogError("ShowPlayGameAd : No Ad showed");
        return;
    }
    ++VideoAdCount;
    ShowRewardedAd();
}

void AdManager::onVideoAdCompleted(bool watched, const std::string& adNetwork) {
    Debug::Log(std::string("onVideoAdCompleted : - ") + BoolText(watched) + " - for car : " + carId + " - ad_network " +
               adNetwork + " - nosReward : " + BoolText(nosReward) + " - fuelReward : " +
               BoolText(fuelReward) + " - coinsReward : " + BoolText(coinsReward));
    if (SoundManager::Instance) SoundManager::Instance->Resume();
    // An empty carId means the video was not for a car: the marks decide the reward, the labels
    // are refreshed and the profile is uploaded here.
    if (carId.empty()) {
        GameData::VideoAdWatched("", nosReward, adNetwork, fuelReward, coinsReward);
        // The balance labels follow the profile current when they were shown, maybe not this one.
        if (coinsReward)
            for (BuyCurrencyButton* balance : BuyCurrencyButton::Live()) balance->UpdateLabel();
        GuiManager::UpdateNose();
        GameData::Upload();
        return;
    }
    OnCarVideo(adNetwork);
}

void AdManager::OnCarVideo(const std::string& adNetwork) {
    // The copy keeps one id through all the calls below, whatever becomes of carId.
    const std::string car = carId;
    // The nitro mark is passed as false, so a car's video never grants nitro, while the fuel and
    // coins marks still go along.
    GameData::VideoAdWatched(car, false, adNetwork, fuelReward, coinsReward);
    NetworkChecker* checker = NetworkChecker::Instance();
    const auto config = checker ? checker->GetProductConfigById(car) : std::nullopt;
    // Without a configuration there is no limit to compare with; the view is already recorded and
    // carId stays as it is.
    if (!config) return;
    int watchedCount = 0;
    if (GameData* profile = GameData::Current()) {
        const auto it = profile->ad_video_watched_cars.find(car);
        if (it != profile->ad_video_watched_cars.end()) watchedCount = it->second;
    }
    // With a maxAdCount of 3, a count of 3 ends the series: carId is emptied and no countdown
    // opens. A count of 2 goes on to the countdown and keeps carId for the next video. A car not
    // in the map counts as 0.
    if (watchedCount >= config->maxAdCount) {
        carId.clear();
        return;
    }
    engine::GameObject* screen = GuiManager::SetGui("AdsPlaylist (UI)", "");
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = kHoldGarageRotation;
    // The argument true includes inactive children, so a playlist that is still switched off is
    // found as well.
    AdsPlaylist* playlist = screen ? screen->GetComponentInChildren<AdsPlaylist>(true) : nullptr;
    if (playlist) playlist->StartTimer(car);
    else Debug::LogError("AdManager : no countdown screen");
}
