#pragma once
// The rewarded-video advertising SDK, played locally: a video is ready 1 s of real time after
// Init and after each closed one; a shown video covers the screen with a placeholder (the
// seconds left and a "Close" button, also Return or the gamepad's A), raises opened and
// started at once, ended and rewarded after 3 s of real time and closed 0.5 s later or when
// closed. Closed before 3 s: no reward. While it shows the event cameras are off; an
// application pause holds its countdown. Every event is raised on the main thread, in the
// frame step. The dynamic user id is never logged.
#include <string>

#include "engine/Event.h"

namespace platform {

struct RewardedVideoPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

struct RewardedVideoError {
    int code = 0;
    std::string description;
};

class RewardedVideo {
public:
    static constexpr float kReadySeconds = 1.0f;
    static constexpr float kRewardSeconds = 3.0f;
    static constexpr float kCloseAfterReward = 0.5f;

    static engine::Event<> RewardedVideoAdOpenedEvent;
    static engine::Event<RewardedVideoPlacement> RewardedVideoAdClickedEvent;
    static engine::Event<> RewardedVideoAdClosedEvent;
    static engine::Event<bool> RewardedVideoAvailabilityChangedEvent;
    static engine::Event<> RewardedVideoAdStartedEvent;
    static engine::Event<> RewardedVideoAdEndedEvent;
    static engine::Event<RewardedVideoPlacement> RewardedVideoAdRewardedEvent;
    static engine::Event<RewardedVideoError> RewardedVideoAdShowFailedEvent;

    // Starts the SDK: the first video is ready kReadySeconds later. A second call does nothing.
    static void Init(const std::string& appKey);
    static bool isRewardedVideoAvailable();
    // None ready: show failed only.
    static void showRewardedVideo();
    // A capped placement shows no video until the cap is lifted.
    static bool isRewardedVideoPlacementCapped(const std::string& placementName);
    static void setDynamicUserId(const std::string& id);
    static void onApplicationPause(bool paused);

    static bool IsShowing();
    // While a video shows and on the frame it closes: the key or click that closes it is the
    // advert's, so screens that read the keyboard or mouse themselves leave that input alone.
    static bool HoldsInput();
    static float SecondsLeft();   // of the video being shown, whole seconds rounded up
    static void Close();          // the placeholder's close button

    // ---- tests
    struct Faults {
        bool noFill = false;       // no video ever becomes ready
        bool showFails = false;    // a show with one ready fails
        bool holdReward = false;   // rewarded waits for ReleaseReward()
    };
    static void SetFaults(const Faults& faults);
    static void ReleaseReward();
    static void SetPlacementCapped(const std::string& placementName, bool capped);
    static void ReadyNow();        // a video ready at once (unless no fill)
    static int shownVideos();      // videos opened since the last reset
    static int rewardedVideos();
    static std::string dynamicUserId();
    static void ResetForTests();
};

} // namespace platform
