#pragma once
// The single front to the rewarded videos: whether one can be shown, showing one, what the
// pending video pays (NOS, fuel, coins or one step of a car's unlock series), the videos before
// play and on exit, the game's sound held while a video is open. One manager for the run; the
// SDK subscriptions are tokens it owns, so a destroyed manager hears no more events.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace platform {
struct RewardedVideoPlacement;
struct RewardedVideoError;
}

class AdManager : public engine::Behaviour {
public:
    static engine::Ref<AdManager> Instance;
    static inline int VideoAdCount = 0;
    static inline int CoinsPerVideoAd = 25;
    static inline int MaxCoinAdsPerDay = 5;
    // The placement of the video offered on the first way out of a game.
    static constexpr const char* kGameExitPlacement = "GameExit";

    bool nosReward = false;
    bool fuelReward = false;
    bool coinsReward = false;
    std::string carId;

    // Subscribes the eight video handlers once per manager and logs "AdManager Init start".
    void Init();
    void Reset() { carId.clear(); }

    static bool isVideoAdAvailable();
    static void ShowRewardedAd();
    static void ShowNosRewardAd();
    static void ShowFuelRewardAd();
    static void ShowCoinsRewardAd();
    static void ShowAdPlaylist(const std::string& car);
    static void ShowAdPlaylist();
    static void ShowPlayGameAd();
    static void ShowGameExitAd();

    // The rewarded video's payout, also reached by tests.
    void onVideoAdCompleted(bool watched, const std::string& adNetwork);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

private:
    void Mute(bool mute);
    void OnCarVideo(const std::string& adNetwork);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    std::vector<engine::EventToken> videoEvents_;
    engine::EventToken sceneLoaded_;
};
