// The start sequence: intro flight, countdown and the mode's start; the time trial's clock.
#include <gtest/gtest.h>

#include <memory>

#include "DrivingFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "car/input/CarControls.h"
#include "menus/SoundManager.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/SessionFlowActions.h"
#include "session/modes/InitializeTimeTrialMode.h"
#include "ui/ProgressButton.h"

namespace {

using Mode = GameSession::Mode;

// Steps a built session through the intro flight, the countdown 3, 2, 1, 0, -1 and the start of
// the mode, then judges it by the recorded actions, the log and which objects are active. Build
// makes the scene, Ready also waits for the car, and SessionStart ends the flight and lets the
// countdown run until logicStarted is set. OnlineStart adds two room clients so that the countdown
// has another player to wait for. TrialClock reads the clock's recorded ticks.
class StartSequence : public DrivingFixture {
protected:
    // The scene set up and its car made; the flight is running.
    void Ready(const std::string& mode) {
        Build(mode);
        // The assert returns from this helper alone, so a failure is reported here while the
        // calling test goes on.
        ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
        Step();
    }
    // Returns the start time of the first recorded action with this count. The type is tested
    // before the cast, because the list mixes action classes. The result -100 means none was found
    // and lies far from the times the tests expect.
    float CountTime(std::int32_t count) const {
        for (const auto& a : session->actions) {
            if (a->TypeId == 10 && static_cast<const ShowCountAction&>(*a).count == count) return a->TimeStart;
        }
        return -100.0f;
    }
    // Matches the whole text exactly, so a label with a colour prefix or extra words does not
    // count.
    static bool ShownLabel(const std::string& text) {
        for (auto* label : engine::FindObjectsOfType<engine::UILabel>()) {
            if (label->text() == text) return true;
        }
        return false;
    }
    // Shares the -100 result with CountTime. Two absent actions would therefore compare as equal,
    // which is why the caller checks the list of counts first.
    float StartTime() const {
        for (const auto& a : session->actions) {
            if (a->TypeId == 22) return a->TimeStart;
        }
        return -100.0f;
    }
};

TEST_F(StartSequence, TheFlightHidesTheButtonsAndEndsOnTheBallCamera) {
    Build("free");
    GUIManager* hud = GUIManager::instance();
    // Switched on by hand, so finding these four off later proves that the flight hid them.
    for (auto* b : {hud->pausebutton.get(), hud->directorButton.get(), hud->everyplaybutton.get(), hud->chatbutton.get()})
        b->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
    Step();
    EXPECT_TRUE(log.Has("StartFlyBy"));
    for (auto* b : {hud->pausebutton.get(), hud->directorButton.get(), hud->everyplaybutton.get(), hud->chatbutton.get(),
                    session->CameraButton.get()})
        EXPECT_FALSE(b->activeSelf()) << b->name();
    EXPECT_EQ(SoccerCamera::Instance->Current(), CamType::CutScene);
    // The two runs bracket the end of a flight of about three seconds: still the cut scene after
    // 2.9, the ball camera after 3.1.
    RunGameSeconds(2.9, 0.02);
    EXPECT_EQ(SoccerCamera::Instance->Current(), CamType::CutScene);
    RunGameSeconds(0.2, 0.02);
    EXPECT_EQ(SoccerCamera::Instance->Current(), CamType::BallCam);
    EXPECT_TRUE(Counts().empty());   // nothing counts before the session starts
}

TEST_F(StartSequence, SessionStartCutsTheFlightShortAndCountsOneSecondApart) {
    Ready("free");
    // Gives the session an overlay to close; the skip button is switched on for the same reason.
    session->tutorialObject = engine::GameObject::Create("overlay");
    session->skipIntroButton->SetActive(true);
    session->SessionStart();
    EXPECT_TRUE(session->started);
    EXPECT_FALSE(session->tutorialObject->activeSelf());
    EXPECT_FALSE(session->skipIntroButton->activeSelf());
    EXPECT_TRUE(session->CameraButton->activeSelf());
    EXPECT_EQ(SoccerCamera::Instance->Current(), CamType::BallCam);
    ASSERT_TRUE(StepUntil([&] { return session->logicStarted; }, 400));
    // Comparing the whole list checks order and absence of repeats, and guarantees that the time
    // lookups below find their actions.
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3, 2, 1, 0, -1}));
    const float t = StartTime();
    EXPECT_NEAR(CountTime(3), t, 1e-4);
    // Both arms of the conditional give 3 - i: count 2 is due at t + 1, count 1 at t + 2 and count
    // 0 at t + 3. The final -1 follows at t + 4.
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(CountTime(3 - i == 0 ? 0 : 3 - i), t + static_cast<float>(i), 0.03f) << i;
    EXPECT_NEAR(CountTime(-1), t + 4.0f, 0.03f);
    EXPECT_TRUE(session->goCounterDone);
    EXPECT_TRUE(session->teamScoreObject->activeSelf());
    EXPECT_TRUE(log.Has("StartFreeMode"));
    EXPECT_TRUE(log.Has("======================= Start Game mode : SingleFree type Single"));
    // A second flight after the start does nothing.
    log.Clear();
    // The log was emptied first because the flight from Ready had already written this same line.
    session->StartFlyBy();
    EXPECT_FALSE(log.Has("StartFlyBy"));
}

TEST_F(StartSequence, APausedGameCountsNothing) {
    Ready("free");
    session->SessionStart();
    session->PauseGame();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // Runs plain seconds and not game seconds, since game time stands still at a time scale of
    // zero.
    RunSeconds(5.0, 0.02);
    // The 3 was recorded by SessionStart before the pause, so it is the one count allowed here.
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3}));
    // PauseGame is a toggle: the second call resumes, and the countdown then runs to its end.
    session->PauseGame();
    ASSERT_TRUE(StepUntil([&] { return session->logicStarted; }, 400));
}

TEST_F(StartSequence, SetCounterShowsOneSpriteAndNothingInAReplaySession) {
    Build("none");
    Step();
    struct Case {
        std::int32_t count;
        bool three, two, one, go;
    };
    for (const Case& c : {Case{3, true, false, false, false}, Case{2, false, true, false, false},
                          Case{1, false, false, true, false}, Case{0, false, false, false, true},
                          Case{-1, false, false, false, false}}) {
        // Switched on again for each case, so every call has to hide it. Count 0 shows
        // spriteGoFootball and not this sprite, and -1 leaves nothing shown.
        session->spriteGo->SetActive(true);
        session->SetCounter(c.count);
        EXPECT_EQ(session->sprite3->activeSelf(), c.three) << c.count;
        EXPECT_EQ(session->sprite2->activeSelf(), c.two) << c.count;
        EXPECT_EQ(session->sprite1->activeSelf(), c.one) << c.count;
        EXPECT_EQ(session->spriteGoFootball->activeSelf(), c.go) << c.count;
        EXPECT_FALSE(session->spriteGo->activeSelf());
    }
    session->IsReplay = true;
    // The last case, -1, left sprite3 off, so it stays off only if the call is ignored in a
    // replay.
    session->SetCounter(3);
    EXPECT_FALSE(session->sprite3->activeSelf());
}

TEST_F(StartSequence, AHiddenCarHoldsTheCountdownWithWaitingReplay) {
    Ready("free");
    session->rigidPlayer->setVisible(false);
    session->SessionStart();
    // Three seconds would be enough for several counts if the hidden car did not hold the routine
    // before the first one.
    RunGameSeconds(3.0, 0.02);
    EXPECT_TRUE(Counts().empty());
    EXPECT_TRUE(ShownLabel("Waiting replay"));
    session->rigidPlayer->setVisible(true);
    // The small surplus over one second absorbs step rounding. The held routine resumes within
    // that time and records 3, and one second later 2.
    RunGameSeconds(1.05, 0.02);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3}));
    RunGameSeconds(1.0, 0.02);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3, 2}));
    // Held again before "Go".
    session->rigidPlayer->setVisible(false);
    // Hiding the car after 2 does not stop the count already under way: 1 still appears, and the
    // hold takes effect before 0. Three seconds would otherwise have reached the end.
    RunGameSeconds(3.0, 0.02);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3, 2, 1}));
    session->rigidPlayer->setVisible(true);
    ASSERT_TRUE(StepUntil([&] { return session->logicStarted; }, 400));
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3, 2, 1, 0, -1}));
}

TEST_F(StartSequence, StartGameByModeAndWhatItCosts) {
    struct Case {
        Mode mode;
        const char* logged;
        float fuelAfter;
    };
    const Case cases[] = {
        {Mode::SingleFree, "StartFreeMode", 5.0f},
        {Mode::SingleBFG, "Calling StartGame from MAIN", 4.0f},
        {Mode::SingleAI, "StartAIMode", 4.0f},
        {static_cast<Mode>(99), "=================== unknow game mode =======================", 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SessionInitializeAction::ModeName(static_cast<int>(c.mode)));
        // Each case gets a fresh fixture. Tearing down first keeps the calls paired with the
        // framework's own SetUp before the loop and TearDown after it.
        TearDown();
        SetUp();
        Build("none");
        Step();
        // Starting from 5, the free mode leaves 5 and the other cases leave 4. The value 99
        // matches no mode, yet it pays the same one unit.
        SetProfileFuel(5.0f);
        session->mode = c.mode;
        session->gameType = GameSession::GameType::Single;
        // The time trial component has to be enabled for this mode, as a disabled trial does
        // nothing.
        if (c.mode == Mode::SingleBFG) session->gameObject()->GetComponent<InitializeTimeTrialMode>()->SetEnabled(true);
        session->skipIntroButton->SetActive(true);
        session->StartGame();
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(session->skipIntroButton->activeSelf());
        EXPECT_NEAR(ProfileFuel(), c.fuelAfter, 0.01f);
    }
}

TEST_F(StartSequence, ShowGoAfterAnEndedOnlineMatchOnlyHides) {
    Build("none");
    Step();
    session->gameType = GameSession::GameType::Multiplayer;
    // Both conditions matter: the online type and the ended game together make ShowGo hide the
    // sprite without marking the counter done.
    session->isGameOver = true;
    session->spriteGoFootball->SetActive(true);
    session->ShowGo();
    RunGameSeconds(1.5, 0.02);
    EXPECT_FALSE(session->spriteGoFootball->activeSelf());
    EXPECT_FALSE(session->goCounterDone);
    // Otherwise "Go" for a second, then hidden.
    session->isGameOver = false;
    session->ShowGo();
    EXPECT_TRUE(session->spriteGoFootball->activeSelf());
    RunGameSeconds(1.05, 0.02);
    EXPECT_TRUE(session->goCounterDone);
    EXPECT_FALSE(session->spriteGoFootball->activeSelf());
}

// Two players in a room on the game's client; the other has not loaded yet.
class OnlineStart : public StartSequence {
protected:
    // Builds the room before the scene. Each request is followed by Service, because b can join
    // only once the room of a exists and both have heard of it.
    void SetUp() override {
        StartSequence::SetUp();
        hub = std::make_unique<platform::RoomHub>();
        a = std::make_unique<platform::RoomClient>(hub->Connector());
        b = std::make_unique<platform::RoomClient>(hub->Connector());
        a->ConnectToRegion("eu");
        b->ConnectToRegion("eu");
        Service();
        a->CreateRoom("r", {});
        Service();
        b->JoinRoom("r");
        Service();
        // Makes a the game's own client. This precedes Ready, so the session already finds it
        // while the scene is built.
        platform::RoomClient::SetGame(a.get());
        // The local player counts as loaded, which leaves b as the one player the countdown waits
        // for.
        a->SetPlayerProperties(a->LocalPlayer().actor, {{std::string("levelIsLoaded"), true}});
        Service();
        Ready("free");
        // Set after Ready, so the car and flight come from the simple free setup and the countdown
        // alone meets an online session.
        session->gameType = GameSession::GameType::Multiplayer;
    }
    // The static pointer is cleared before its client is destroyed, and both clients go before the
    // hub they were connected through.
    void TearDown() override {
        platform::RoomClient::SetGame(nullptr);
        a.reset();
        b.reset();
        hub.reset();
        StartSequence::TearDown();
    }
    // Since a is serviced before b, the second round gives a a turn after b has acted in the
    // first.
    void Service() {
        for (int i = 0; i < 2; ++i) {
            a->Service();
            b->Service();
        }
    }
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> a, b;
};

TEST_F(OnlineStart, TheCountdownGoesOnWithoutALatePlayerAfterTheEleventhWait) {
    session->SessionStart();
    // The waits last a second each. At 10.5 seconds the eleventh is still running, and at 11.5 it
    // is over and the first count is recorded.
    RunGameSeconds(10.5, 0.02);
    EXPECT_TRUE(Counts().empty());
    RunGameSeconds(1.0, 0.02);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3}));
}

TEST_F(OnlineStart, TheCountdownGoesOnOnceEveryoneHasLoaded) {
    session->SessionStart();
    // Stops between two checks. The property set now is noticed at the check near 3.0 seconds,
    // which the following 0.6 seconds just pass.
    RunGameSeconds(2.5, 0.02);
    EXPECT_TRUE(Counts().empty());
    b->SetPlayerProperties(b->LocalPlayer().actor, {{std::string("levelIsLoaded"), true}});
    Service();
    RunGameSeconds(0.6, 0.02);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3}));
}

TEST_F(OnlineStart, AFullReplaySkipsTheWait) {
    // In a full replay the recorded counts drive the sprites; the routine runs on unheld.
    GameManager::IsFullReplay = true;
    // Here the flight is ended directly, without SessionStart. The player b still has not loaded,
    // so reaching ShowGo after about three seconds proves that no wait was made.
    session->StopFlyBy();
    RunGameSeconds(3.1, 0.02);
    EXPECT_TRUE(log.Has("ShowGo"));
}

class TrialClock : public StartSequence {
protected:
    InitializeTimeTrialMode* trial() { return session->gameObject()->GetComponent<InitializeTimeTrialMode>(); }
    // Collects pointers into the session's own actions, so they are valid while those actions
    // live. The list is a snapshot and has to be fetched again after stepping.
    std::vector<const SetTimeAction*> Ticks() const {
        std::vector<const SetTimeAction*> out;
        for (const auto& a : session->actions) {
            if (a->TypeId == 24) out.push_back(static_cast<const SetTimeAction*>(a.get()));
        }
        return out;
    }
};

TEST_F(TrialClock, ResetTimerCutsTheLengthToWholeSeconds) {
    Build("none");
    Step();
    trial()->SetEnabled(true);
    // The fraction is dropped, not rounded: 45.7 gives 45.
    trial()->DefaultTime = 45.7f;
    session->isGameOver = true;
    trial()->continueButton->SetActive(true);
    trial()->ResetTimer();
    EXPECT_EQ(session->timeLeft, 45.0f);
    EXPECT_EQ(trial()->timeLeftLabel->text(), "0:45");
    EXPECT_FALSE(session->isGameOver);
    EXPECT_FALSE(trial()->continueButton->activeSelf());
    // A disabled trial does nothing.
    trial()->SetEnabled(false);
    // A length different from the 45 already set, so a reset that ran in spite of the disabled
    // component would be seen.
    trial()->DefaultTime = 10.0f;
    trial()->ResetTimer();
    EXPECT_EQ(session->timeLeft, 45.0f);
}

TEST_F(TrialClock, TicksOnceASecondTurnsRedAtFifteenAndEndsOnceAtZero) {
    // The sound manager has to exist before the session runs, so that the half-time clip has a
    // queue to land in.
    auto* soundGo = engine::GameObject::Create("SoundManager");
    soundGo->AddComponent<engine::AudioSource>();
    auto* sound = soundGo->AddComponent<SoundManager>();
    sound->GameHalfTime = engine::AudioClip::Create("half", 44100, 1, 44100);
    sound->GameEndTime = engine::AudioClip::Create("end", 44100, 1, 44100);
    Ready("time");
    GUIManager::instance()->directorButton->SetActive(true);
    session->SessionStart();
    ASSERT_TRUE(StepUntil([&] { return session->logicStarted; }, 400));
    Step();
    auto ticks = Ticks();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0]->TimeLeft, 29.0f);
    // The first tick belongs to the end of the countdown, within about one step, and not to a
    // second later.
    EXPECT_NEAR(ticks[0]->TimeStart, CountTime(-1), 0.021f);
    EXPECT_EQ(trial()->timeLeftLabel->text(), "[FFFFFF]0:29");
    int halfTimeQueued = 0;
    auto step = [&] {
        Step();
        // The queue is emptied after a hit. Otherwise the same clip would be counted again at each
        // further step.
        if (!sound->audioQueue.empty() && sound->audioQueue.back() == sound->GameHalfTime) {
            ++halfTimeQueued;
            sound->audioQueue.clear();
        }
    };
    while (Ticks().size() < 14) step();
    // The first tick shows 29, so the fourteenth shows 29 - 13 = 16, the last value before the
    // warning.
    EXPECT_EQ(Ticks().back()->TimeLeft, 16.0f);
    EXPECT_FALSE(session->warningStarted);
    EXPECT_EQ(halfTimeQueued, 0);
    while (Ticks().size() < 15) step();
    // The fifteenth tick shows 15: the colour prefix changes from white to red, and the warning
    // and half-time flags are set together.
    EXPECT_EQ(trial()->timeLeftLabel->text(), "[FF0000]0:15");
    EXPECT_TRUE(session->warningStarted);
    EXPECT_TRUE(session->halfTime);
    // The bound ends the loop even if the game never does; the assert below then reports it.
    for (int i = 0; i < 2000 && !session->isGameOver; ++i) step();
    ASSERT_TRUE(session->isGameOver);
    // Steps on past the end, so a second ending, a further tick or a repeated sound would show in
    // the counts below.
    for (int i = 0; i < 100; ++i) step();
    EXPECT_EQ(halfTimeQueued, 1);
    ticks = Ticks();
    // From 29 down to 0, both included, makes thirty ticks.
    ASSERT_EQ(ticks.size(), 30u);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i]->TimeStart - ticks[i - 1]->TimeStart, 1.0f, 0.021f) << i;
        EXPECT_EQ(ticks[i]->TimeLeft, 29.0f - static_cast<float>(i));
    }
    const std::vector<std::uint16_t> types = Types();
    // Although stepping continued after the end, the action of type 20 may be recorded just once.
    EXPECT_EQ(std::count(types.begin(), types.end(), 20), 1);
    EXPECT_TRUE(trial()->continueButton->activeSelf());
    EXPECT_TRUE(session->gameOverLabel->gameObject()->activeSelf());
    EXPECT_FALSE(trial()->timeLeftLabel->gameObject()->activeSelf());
    EXPECT_FALSE(GUIManager::instance()->directorButton->activeSelf());
    EXPECT_FALSE(CarControls::instance->nosButton->gameObject()->activeSelf());
}

} // namespace
