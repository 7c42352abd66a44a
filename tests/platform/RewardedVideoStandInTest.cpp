// The local rewarded-video stand-in: ready 1 s after start, a shown video pays after 3 s of the
// real clock and closes half a second later; the event cameras are off while it shows.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "platform/RewardedVideo.h"
#include "support/EngineFixture.h"

namespace {

using platform::RewardedVideo;

class RewardedVideoStandIn : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RewardedVideo::ResetForTests();
        // The inner lambda accepts any arguments, so one recorder fits events of different
        // signatures. Events with a payload of interest get a handler of their own.
        auto record = [this](const char* name) { return [this, name](auto&&...) { events.push_back(name); }; };
        tokens.push_back(RewardedVideo::RewardedVideoAdOpenedEvent.Subscribe(record("opened")));
        tokens.push_back(RewardedVideo::RewardedVideoAdStartedEvent.Subscribe(record("started")));
        tokens.push_back(RewardedVideo::RewardedVideoAdEndedEvent.Subscribe(record("ended")));
        tokens.push_back(RewardedVideo::RewardedVideoAdRewardedEvent.Subscribe(
            [this](const platform::RewardedVideoPlacement&) { events.push_back("rewarded"); }));
        tokens.push_back(RewardedVideo::RewardedVideoAdClosedEvent.Subscribe(record("closed")));
        tokens.push_back(RewardedVideo::RewardedVideoAdShowFailedEvent.Subscribe(
            [this](const platform::RewardedVideoError&) { events.push_back("failed"); }));
        tokens.push_back(RewardedVideo::RewardedVideoAvailabilityChangedEvent.Subscribe(
            [this](bool ready) { events.push_back(ready ? "ready" : "taken"); }));
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so their tokens are dropped before it goes
        // away.
        tokens.clear();
        RewardedVideo::ResetForTests();
        EngineFixture::TearDown();
    }
    // Steps to 0.9 s and then 1.1 s, either side of the one-second wait. Clearing the list drops
    // the "ready" notice, so a test's expected events begin with its own show.
    void StartReady() {
        RewardedVideo::Init("test-key");
        RunSeconds(0.9, 0.1);
        EXPECT_FALSE(RewardedVideo::isRewardedVideoAvailable());
        RunSeconds(0.2, 0.1);
        ASSERT_TRUE(RewardedVideo::isRewardedVideoAvailable());
        events.clear();
    }

    std::vector<std::string> events;
    std::vector<engine::EventToken> tokens;
};

using Events = std::vector<std::string>;

TEST_F(RewardedVideoStandIn, EventsInOrderAtTheirTimesAndTheNextReadyASecondAfterClose) {
    StartReady();
    RewardedVideo::showRewardedVideo();
    // No frame has run since the call, so all three notices were raised inside showRewardedVideo,
    // with the availability change first.
    EXPECT_EQ(events, (Events{"taken", "opened", "started"}));
    EXPECT_TRUE(RewardedVideo::IsShowing());
    EXPECT_EQ(RewardedVideo::SecondsLeft(), 3.0f);
    // The sums straddle each moment: 2.9 s is before the payment at 3 s, 3.1 s after it, and 3.6 s
    // is past the close at 3.5 s. Another 1.1 s passes the second needed for the next video.
    RunSeconds(2.9, 0.1);
    EXPECT_EQ(events.size(), 3u);
    RunSeconds(0.2, 0.1);
    EXPECT_EQ(events, (Events{"taken", "opened", "started", "ended", "rewarded"}));
    RunSeconds(0.5, 0.1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(RewardedVideo::IsShowing());
    RunSeconds(1.1, 0.1);
    EXPECT_EQ(events.back(), "ready");
    EXPECT_EQ(RewardedVideo::shownVideos(), 1);
}

TEST_F(RewardedVideoStandIn, ClosedEarlyPaysNothingAndNoneReadyOnlyFails) {
    RewardedVideo::showRewardedVideo();   // not started: nothing is ready
    EXPECT_EQ(events, (Events{"failed"}));
    StartReady();
    RewardedVideo::showRewardedVideo();
    RunSeconds(2.0, 0.1);
    engine::Input::SetKey(engine::KeyCode::Return, true);   // Return closes as the button does
    RunFrames(1);
    engine::Input::SetKey(engine::KeyCode::Return, false);
    // The video was closed with one second left. Three more seconds cover both the moment it would
    // have paid and the second until the next is ready, so a late "rewarded" would show in the
    // list.
    RunSeconds(3.0, 0.1);
    EXPECT_EQ(events, (Events{"taken", "opened", "started", "closed", "ready"}));
    EXPECT_EQ(RewardedVideo::rewardedVideos(), 0);
}

TEST_F(RewardedVideoStandIn, APauseHoldsTheCountdown) {
    StartReady();
    RewardedVideo::showRewardedVideo();
    RunSeconds(1.0, 0.1);
    RewardedVideo::onApplicationPause(true);
    // Five seconds are more than the two still to run, so a countdown that ignored the pause would
    // have paid by now. Afterwards 2.1 s is enough for the rest.
    RunSeconds(5.0, 0.1);
    EXPECT_EQ(RewardedVideo::rewardedVideos(), 0);
    EXPECT_EQ(RewardedVideo::SecondsLeft(), 2.0f);
    RewardedVideo::onApplicationPause(false);
    RunSeconds(2.1, 0.1);
    EXPECT_EQ(RewardedVideo::rewardedVideos(), 1);
}

TEST_F(RewardedVideoStandIn, FaultSwitches) {
    RewardedVideo::SetFaults({.noFill = true});
    RewardedVideo::Init("test-key");
    // Three seconds are well past the one after which a video is normally ready.
    RunSeconds(3.0, 0.1);
    EXPECT_FALSE(RewardedVideo::isRewardedVideoAvailable());
    // The reset separates the cases but leaves the subscriptions from SetUp in place: the "failed"
    // expected below still reaches the list.
    RewardedVideo::ResetForTests();
    RewardedVideo::SetFaults({.showFails = true});
    // Makes a video available without the one-second wait. The notices this may raise are cleared
    // before the show.
    RewardedVideo::ReadyNow();
    events.clear();
    RewardedVideo::showRewardedVideo();
    EXPECT_EQ(events, (Events{"failed"}));
    RewardedVideo::ResetForTests();
    RewardedVideo::SetFaults({.holdReward = true});
    RewardedVideo::ReadyNow();
    RewardedVideo::showRewardedVideo();
    // Without the fault the video would have paid at 3 s and closed at 3.5 s. Holding the reward
    // holds the close as well, and the release pays within the call, with no frame run.
    RunSeconds(4.0, 0.1);
    EXPECT_EQ(RewardedVideo::rewardedVideos(), 0);
    EXPECT_TRUE(RewardedVideo::IsShowing());
    RewardedVideo::ReleaseReward();
    EXPECT_EQ(RewardedVideo::rewardedVideos(), 1);
}

TEST_F(RewardedVideoStandIn, TheEventCamerasRestOnlyWhileItShowsAndTheUserIdIsNeverLogged) {
    auto* go = engine::GameObject::Create("UI Camera");
    go->AddComponent<engine::Camera>();
    auto* camera = go->AddComponent<engine::UICamera>();
    StartReady();
    RewardedVideo::setDynamicUserId("secret_user_42");
    RewardedVideo::showRewardedVideo();
    EXPECT_FALSE(camera->enabled());
    // Ends just after the close at 3.5 s. One further frame is allowed before the camera must be
    // enabled again.
    RunSeconds(3.6, 0.1);
    EXPECT_FALSE(RewardedVideo::IsShowing());
    RunFrames(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(RewardedVideo::dynamicUserId(), "secret_user_42");
    EXPECT_FALSE(log.Contains("secret_user_42"));
}

} // namespace
