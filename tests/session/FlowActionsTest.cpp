// The match-flow records: clock, warning, half time, countdown freeze, game over, pause.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/SessionFlowActions.h"
#include "session/arena/NetworkBall.h"

namespace {

// Gives the flow records what they act on: the clock label, a red player with the local car, and
// the ball that is frozen, hidden and labelled.
class Flow : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        session->timeLeftLabel = engine::GameObject::Create("timeLeft")->AddComponent<engine::UILabel>();
        AddPlayer(1, FootballTeam::Red);
        car = MakeCar(1, -1, true);
        session->CreateBall(1, 0, true);
    }
    NetworkRigidbody* car = nullptr;
};

TEST_F(Flow, ClockRecordsActOnlyWithinTwoSeconds) {
    struct Case { bool forward; float now; bool acts; };
    const Case cases[] = {
        {true, 12.0f, true}, {true, 12.1f, false}, {false, 8.0f, true}, {false, 7.9f, false}, {true, 10.0f, true},
    };
    for (const Case& c : cases) {
        SetTimeAction action;
        action.TimeStart = action.TimeEnd = 10.0f;
        action.TimeLeft = 77.0f;
        // Reset for each case, so that 77 can only come from this record.
        session->timeLeft = 1.0f;
        session->currentTime = c.now;
        action.Start(session, c.forward);
        EXPECT_EQ(session->timeLeft == 77.0f, c.acts) << c.forward << " " << c.now;
    }
    // The last case acts, and its 77 s read as one minute and 17 seconds.
    EXPECT_EQ(session->timeLeftLabel->text(), "[FFFFFF]1:17");
}

TEST_F(Flow, WarningAndHalfTime) {
    session->DefaultTime = 100.0f;
    struct Case { float left; bool warning; bool half; };
    const Case cases[] = {
        {60.0f, false, false}, {15.5f, false, true}, {15.0f, true, true},
        {10.0f, true, true},   {15.0f, true, true},  {15.01f, false, true},
    };
    for (const Case& c : cases) {
        session->SetTime(c.left);
        EXPECT_EQ(session->warningStarted, c.warning) << c.left;
        EXPECT_EQ(session->halfTime, c.half) << c.left;
    }
    // 15.01 s shows as 0:15, so the fraction does not round the seconds up.
    EXPECT_EQ(session->timeLeftLabel->text(), "[FFFFFF]0:15");
}

// The count of 0 is the one shown as "Go". Crossing it backward returns to the time before the
// start, where car and ball must stand; crossing it forward lets them move.
TEST_F(Flow, BackBeforeGoFreezesEverythingAndForwardFreesIt) {
    GameManager::IsFullReplay = true;
    ShowCountAction go;
    go.count = 0;
    // A throttle other than 0, so that the check below proves the record cleared it.
    car->carControl->motorInput = 1.0f;
    go.Start(session, false);
    EXPECT_EQ(car->rigidbody()->constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(session->myBall->rigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(car->carControl->motorInput, 0.0f);
    EXPECT_EQ(session->myBall->teamName1->text(), "Go");
    go.Start(session, true);
    EXPECT_EQ(car->rigidbody()->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(session->myBall->rigidbody->constraints(), engine::RigidbodyConstraints::None);
    ShowCountAction two;
    two.count = 2;
    two.Start(session, true);
    EXPECT_EQ(session->myBall->teamName2->text(), "2");
}

TEST_F(Flow, BackOverGameOverRestoresTheMatch) {
    auto p = session->GetPlayer(1);
    session->ShowGameOver();
    EXPECT_TRUE(session->isGameOver);
    EXPECT_FALSE(session->rInput->controlsEnabled);
    // Set by hand over whatever the game over counted, so every result counter has something to
    // lose.
    p->WinCount = p->LoseCount = p->DrawCount = p->HighScoreCount = 2;
    p->GoalCount = 4;
    // Hidden and frozen, the ball shows that undoing the game over also brings it back into play.
    session->myBall->SetVisible(false);
    session->myBall->Freez(true);
    // The newest record is the game over just added; started backward it clears the four results
    // but leaves GoalCount alone.
    session->actions.back()->Start(session, false);
    EXPECT_FALSE(session->isGameOver);
    EXPECT_EQ(p->WinCount + p->LoseCount + p->DrawCount + p->HighScoreCount, 0);
    EXPECT_EQ(p->GoalCount, 4);
    EXPECT_TRUE(session->myBall->visible);
    EXPECT_EQ(session->myBall->rigidbody->constraints(), engine::RigidbodyConstraints::None);
}

// Pausing sets the time scale to 0 and freezes the bodies. The velocity has to outlast the freeze,
// and the resume goes back to the director's 0.7 instead of a plain 1.
TEST_F(Flow, OfflinePauseStandsTheGameAndResumeRestoresTheDirectorFactor) {
    Settings::DirectorTimeScale = 0.7f;
    car->rigidbody()->SetVelocity({5, 0, 0});
    session->PauseGame();
    EXPECT_TRUE(session->gamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(car->rigidbody()->constraints(), engine::RigidbodyConstraints::FreezeAll);
    const float clock = session->currentTime;
    RunFrames(5, 0.02);
    EXPECT_EQ(session->currentTime, clock);   // the clock stands with the game
    session->PauseGame();
    EXPECT_FALSE(session->gamePaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.7f);
    EXPECT_EQ(car->rigidbody()->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(car->rigidbody()->velocity(), engine::Vector3(5, 0, 0));
    // The pause and the resume each log a record of type 23.
    EXPECT_EQ(TypeCount(23), 2);
}

// The listener sits two levels above the camera (rig, arm, camera), so the pause has to reach it
// from mainCamera up through the parents.
TEST_F(Flow, ThePauseSilencesTheCameraRigsListener) {
    engine::GameObject* rig = engine::GameObject::Create("rig");
    auto* listener = rig->AddComponent<engine::AudioListener>();
    engine::GameObject* arm = engine::GameObject::Create("arm");
    arm->transform()->SetParent(rig->transform(), false);
    engine::GameObject* camera = engine::GameObject::Create("MainCamera");
    camera->transform()->SetParent(arm->transform(), false);
    session->mainCamera = camera;
    session->PauseGame();
    EXPECT_FALSE(listener->enabled());
    session->PauseGame();
    EXPECT_TRUE(listener->enabled());
}

// In a multiplayer session the pause is only a flag: the time scale stays at 1 on both the pause
// and the resume.
TEST_F(Flow, OnlinePauseLeavesTheScale) {
    session->gameType = GameSession::GameType::Multiplayer;
    engine::Time::SetTimeScale(1.0f);
    session->PauseGame();
    EXPECT_TRUE(session->gamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    session->PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The request ends with gamePaused false and then does what a resume does: nitro is switched off
// once more and the scale is 1.
TEST_F(Flow, APauseRefusedBeforeAGoalReplayRunsTheRestAsAResume) {
    session->preventPauseBeforeReplay = true;
    session->warningStarted = true;
    const int nosOff = session->rInput->nosOffCalls;
    session->PauseGame();
    EXPECT_FALSE(session->gamePaused);
    EXPECT_TRUE(session->warningStarted);   // no pause: the warning goes on
    EXPECT_EQ(session->rInput->nosOffCalls, nosOff + 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Flow, AFullReplayPausesOnlyForTheUser) {
    GameManager::IsFullReplay = true;
    PauseGameAction recorded;
    // No frame runs before the checks, so the routine must log its line as soon as it is started.
    session->StartRoutine(recorded.Apply(session, false));
    EXPECT_FALSE(session->gamePaused);
    EXPECT_TRUE(log.Has("Pause is clicked"));
    // The same session does pause when asked directly, and PauseReplay then holds the replay.
    session->PauseGame();
    EXPECT_TRUE(session->gamePaused);
    EXPECT_TRUE(GameManager::PauseReplay);
}

} // namespace
