// From the garage's single-player entry to game over and a restart, headless.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "ui/ProgressLoadingLevel.h"

namespace {

using engine::KeyCode;

// Plays whole sessions from the menus with simulated keys and taps. Key state lives in the engine
// and not in the fixture, so what one test presses would carry over unless it is released.
class SinglePlayerEndToEnd : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        EnterMenus(480, 320);
    }
    void TearDown() override {
        // Runs after a failed assertion too, when the throttle may still be down.
        for (KeyCode key : {KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::LeftShift}) engine::Input::SetKey(key, false);
        MenusFixture::TearDown();
    }
    // The camera flight gets 3.2 seconds, which is 160 steps of 0.02, before the button is looked
    // up and tapped.
    void SkipIntroAfterTheFlight() {
        RunGameSeconds(3.2, 0.02);
        Tap(Live("SkipIntro"));
    }
    // The image covers the last ball hit, user id, bundle id and crc besides the actions, so two
    // runs match only if all of these agree.
    std::vector<std::uint8_t> Image() const {
        GameSessionData data;
        data.FillFrom(session->actions, session->lastBallHitTime, session->userId, session->bundleId, session->crc);
        return data.Write();
    }

    // The scripted drive: throttle, then steering with one nitro press, until game over.
    void DriveTheTrial() {
        OpenTrack("time");
        SkipIntroAfterTheFlight();
        // The throttle stays down until after game over, so the car keeps driving while the clock
        // runs out.
        engine::Input::SetKey(KeyCode::UpArrow, true);
        RunGameSeconds(6.0, 0.02);
        engine::Input::SetKey(KeyCode::LeftArrow, true);
        engine::Input::SetKey(KeyCode::LeftShift, true);
        RunGameSeconds(0.5, 0.02);
        engine::Input::SetKey(KeyCode::LeftShift, false);
        engine::Input::SetKey(KeyCode::LeftArrow, false);
        // A failed assertion returns from this helper only, leaving the throttle pressed; TearDown
        // releases it.
        ASSERT_TRUE(StepUntil([&] { return session->isGameOver; }, 3000));
        RunGameSeconds(3.0, 0.02);   // nothing follows game over
        for (KeyCode key : {KeyCode::UpArrow, KeyCode::LeftArrow}) engine::Input::SetKey(key, false);
    }
};

TEST_F(SinglePlayerEndToEnd, ATimeTrialOnTheTestTrackRunsToGameOverAndRestarts) {
    DriveTheTrial();
    EXPECT_EQ(GameManager::mode, GameSession::Mode::SingleBFG);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameTrack"), "TestTrack");

    std::vector<std::uint16_t> expected = {21, 14, 16, 4, 5, 22, 10, 24, 20};
    // The expected list names 24 once although thirty ticks are checked below, and omits the car
    // states of type 3, so FlowTypes gives a condensed order and not the raw log.
    EXPECT_EQ(FlowTypes(), expected);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3, 2, 1, 0, -1}));
    std::vector<float> left;
    for (const auto& a : session->actions) {
        if (a->TypeId == 24) left.push_back(static_cast<const SetTimeAction&>(*a).TimeLeft);
    }
    // A tick records the time left after its second is taken off, so a 30 second trial gives 29
    // first and 0 last: thirty entries.
    ASSERT_EQ(left.size(), 30u);
    EXPECT_EQ(left.front(), 29.0f);
    EXPECT_EQ(left.back(), 0.0f);
    // The trial ends with 4 units, where the free drive below still has 5.
    EXPECT_NEAR(ProfileFuel(), 4.0f, 0.01f);

    // The car is recorded from the countdown's end to game over, and only then.
    float go = -1.0f, over = -1.0f;
    int states = 0;
    for (const auto& a : session->actions) {
        if (a->TypeId == 10 && static_cast<const ShowCountAction&>(*a).count == -1) go = a->TimeStart;
        if (a->TypeId == 20) over = a->TimeStart;
    }
    // This needs a second pass, because both bounds must be known before any state is compared
    // with them.
    for (const auto& a : session->actions) {
        if (a->TypeId != 3) continue;
        ++states;
        EXPECT_GE(a->TimeStart, go);
        EXPECT_LE(a->TimeStart, over);
    }
    // Thirty seconds at five a second would be about 150, so 100 leaves room for moments when the
    // car stands still.
    EXPECT_GT(states, 100);   // five a second while it moves, for about 30 s

    // The log as a replay image: written, read back, the same text and bytes.
    GameSessionData data;
    data.FillFrom(session->actions, session->lastBallHitTime, session->userId, session->bundleId, session->crc);
    const std::vector<std::uint8_t> bytes = data.Write();
    GameSessionData back;
    ASSERT_TRUE(back.Read(bytes));
    // Text and bytes are both compared, so a field must survive reading as well as being written
    // again identically.
    EXPECT_EQ(back.WriteText(), data.WriteText());
    EXPECT_EQ(back.Write(), bytes);
    EXPECT_EQ(back.GetMode(), GameSession::Mode::SingleBFG);

    // Continue reloads the track with a fresh log.
    ProgressLoadingLevel::requests.clear();
    Tap(Live("Continue"));
    // The list was emptied just before the tap, so the single request is the one made by Continue.
    ASSERT_EQ(ProgressLoadingLevel::requests.size(), 1u);
    EXPECT_EQ(ProgressLoadingLevel::requests[0].levelName, "TestTrack");
    // The old session is gone and a new one stands (the new one may take the old one's address).
    const engine::Ref<GameSession> old(session);
    // The reference turns false once its object is destroyed. Both halves are needed: Instance
    // alone could still be the old session, and a dead old session does not mean the new one has
    // started. Until the next line, the fixture's raw pointer must not be used.
    ASSERT_TRUE(StepUntil([&] { return !old && GameSession::Instance; }, 3000));
    session = GameSession::Instance.get();
    Step();
    ASSERT_FALSE(session->actions.empty());
    EXPECT_EQ(session->actions.front()->TypeId, 21);
}

TEST_F(SinglePlayerEndToEnd, ASecondRunRecordsTheSameImage) {
    DriveTheTrial();
    const std::vector<std::uint8_t> first = Image();
    // The fixture is cycled by hand so that the second run begins from the same fresh state. The
    // framework's own TearDown then pairs with this SetUp.
    TearDown();
    SetUp();
    DriveTheTrial();
    EXPECT_EQ(Image(), first);
}

TEST_F(SinglePlayerEndToEnd, FreeDriveShowsItsPanelAndNeverTicks) {
    OpenTrack("free");
    SkipIntroAfterTheFlight();
    const engine::Vector3 start = session->rigidPlayer->transform()->position();
    engine::Input::SetKey(KeyCode::UpArrow, true);
    // A minute is twice the trial's 30 seconds, so a clock started by mistake would have ticked
    // and ended the game by now.
    RunGameSeconds(60.0, 0.02);
    EXPECT_GT((session->rigidPlayer->transform()->position() - start).magnitude(), 5.0f);   // it drove
    const std::vector<std::uint16_t> types = Types();
    EXPECT_EQ(std::vector<std::uint16_t>(types.begin(), types.begin() + 5), (std::vector<std::uint16_t>{21, 14, 16, 4, 5}));
    EXPECT_EQ(std::count(types.begin(), types.end(), 24), 0);
    EXPECT_FALSE(session->isGameOver);
    EXPECT_TRUE(Live("Panel-free")->activeSelf());
    EXPECT_FALSE(Live("Panel-solo")->activeSelf());
    EXPECT_NEAR(ProfileFuel(), 5.0f, 0.01f);
}

} // namespace
