// The goal sequence on the manual clock: refusals, slow motion and the push, the wait for the
// goal effect corrected by the network delay, the shutter and the replay window, pausing and
// gyro, the per-mode reset; capture ownership; the replay routine's start, skip and restore.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "SessionFixture.h"
#include "car/input/RelayGUIInput.h"
#include "content/DialogTemplates.h"
#include "content/HudContent.h"
#include "content/ReplayContent.h"
#include "content/SoccerArena.h"
#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/MeshAnimator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "replay/ReplayGUI.h"
#include "replay/StateActions.h"
#include "session/arena/BFGManager.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::Vector3;

// Stricter than the component's flag alone: the camera's object must also be active in the
// hierarchy. Null gives false.
bool CameraEnabled(engine::GameObject* g) {
    auto* c = g ? g->GetComponent<engine::Camera>() : nullptr;
    return c && c->enabled() && g->activeInHierarchy();
}

// Ann is the local player on red with car 7, Bob is on blue with car 8. A test changes what it
// needs, calls Score, and then steps the clock until a flag or record shows the stage it wants to
// look at.
class GoalSequence : public SessionFixture {
protected:
    // The order matters: goals and cameras have to exist before the session looks for its cameras
    // and before the static goal references are read.
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterReplayContent();
        content::RegisterDialogTemplates();
        content::BuildSceneGuiManager();
        content::BuildSoccerArenaGoals(false);
        content::BuildReplayObjects();
        engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
        ASSERT_TRUE(session->FindMainCamera() && session->FindReplayCamera());
        red = FootballGoal::RedGoal.get();
        blue = FootballGoal::BlueGoal.get();
        ann = AddPlayer(1, FootballTeam::Red, "Ann");
        bob = AddPlayer(2, FootballTeam::Blue, "Bob");
        session->SetMyPlayer(1);
        annCar = MakeCar(1, 7, true, {0, 0.5f, 40});
        bobCar = MakeCar(2, 8, false, {0, 0.5f, -80});
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        // Free mode is the default here; tests for other modes set the mode before they score.
        session->mode = GameSession::Mode::SingleFree;
        session->logicStarted = true;
        Step();
    }
    void TearDown() override {
        // The shared pointer to the client is cleared before the client goes, and the client goes
        // before the hub whose connector it was built on.
        platform::RoomClient::SetGame(nullptr);
        client.reset();
        hub.reset();
        SessionFixture::TearDown();
    }
    // A connected client for the network clock (ms).
    void Clock() {
        hub = std::make_unique<platform::RoomHub>();
        client = std::make_unique<platform::RoomClient>(hub->Connector());
        client->ConnectToRegion("eu");
        // The client is serviced a few times after the connect call and made the shared game
        // afterwards, so the tests start with a connection that has been pumped.
        for (int i = 0; i < 3; ++i) client->Service();
        platform::RoomClient::SetGame(client.get());
    }
    // Bob scores in the red goal, his last hit `hit` seconds before.
    void Score(float hit = 1.0f, std::int32_t sentAt = NetworkBall::NetworkMs(), bool pool = false) {
        // The default for sentAt is evaluated at each call, so a plain Score() carries the network
        // time of that moment and has no age to correct for.
        session->GotFootballGoal(1, bob->id, sentAt, hit, 0, pool, false);
    }
    // The condition is tested before each step, so one that already holds costs no step. The test
    // after the loop covers the state left by the last step.
    bool StepUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Runs the whole sequence to its end.
    bool ToTheEnd() {
        // The flag is down before a goal, so waiting for it to fall would succeed at once; the
        // rise has to be seen first. If it is already up, the first wait passes without a step.
        return StepUntil([&] { return session->preventPauseBeforeReplay; }) &&
               StepUntil([&] { return !session->preventPauseBeforeReplay; });
    }
    // Shortens the sequence for tests that look at its outcome. Equal minimum and maximum fix the
    // window's start at 1 s before the goal, whatever the time of the last hit.
    void Quick(float effect = 0.2f) {
        red->disableGoalEffectAfter = blue->disableGoalEffectAfter = effect;
        session->replayTimeBeforeGoalMin = session->replayTimeBeforeGoalMax = 1.0f;
        session->replayTimeAfterGoal = 0.5f;
    }
    static Vector3 Velocity(NetworkRigidbody* car) { return car->rigidbody()->velocity(); }
    // Finds a label by its exact text and skips inactive ones, so null means that the text is not
    // on show.
    engine::GameObject* Shown(const std::string& text) const {
        for (auto* label : engine::FindObjectsOfType<engine::UILabel>()) {
            if (label->text() == text && label->gameObject()->activeInHierarchy()) return label->gameObject();
        }
        return nullptr;
    }

    // The goals and cars are scene objects and these are plain pointers to them, while the players
    // are held by shared ownership.
    FootballGoal* red = nullptr;
    FootballGoal* blue = nullptr;
    std::shared_ptr<GameSessionPlayer> ann, bob;
    NetworkRigidbody* annCar = nullptr;
    NetworkRigidbody* bobCar = nullptr;
    // Declared before the client, so that plain member destruction would also take the client down
    // first.
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> client;
};

// Each case puts the scene into one state in which a goal must be turned away, scores, and checks
// that no record of type 8 appears and the sequence's flag stays down.
TEST_F(GoalSequence, RefusalsLeaveTheGoalUnrecorded) {
    struct Case {
        const char* name;
        std::function<void(GameSession*)> set;
        const char* logged;
    };
    // A null message marks a refusal that is silent.
    const Case cases[] = {
        {"shutter", [](GameSession*) {
             engine::GameObject::Create("Shutter")->AddComponent<ReplayShutterAnimationEvent>();
         }, "shutter is playing"},
        {"panel", [](GameSession*) { engine::GameObject::Create("Panel")->AddComponent<ReplayGUI>(); }, nullptr},
        {"game over", [](GameSession* s) { s->isGameOver = true; }, "Got goal after game is over!!!"},
        {"replay shown", [](GameSession*) {
             auto* r = engine::GameObject::Create("Replay")->AddComponent<GameSession>();
             r->IsReplay = true;
             // A clock far in the past and one queued record make a replay session that still has
             // something to play.
             r->currentTime = -100.0f;
             r->actions.push_back(std::make_shared<BallStateAction>());
             GameManager::Instance()->SetCurrentReplaySession(r);
         }, "Got goal while playing replay !!!!"},
    };
    for (const auto& c : cases) {
        // Cleared per case, so that a message from an earlier one cannot satisfy this one.
        log.Clear();
        c.set(session);
        Score();
        Step(3);
        EXPECT_EQ(TypeCount(8), 0) << c.name;
        EXPECT_FALSE(session->preventPauseBeforeReplay) << c.name;
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        else EXPECT_FALSE(log.Contains("shutter is playing")) << c.name;
        // Every state is undone before the next case, since a leftover would refuse the next goal
        // for the wrong reason. The objects are destroyed at once and not at a later frame.
        session->isGameOver = false;
        for (auto* s : engine::FindObjectsOfType<ReplayShutterAnimationEvent>()) engine::DestroyImmediate(s->gameObject());
        for (auto* p : engine::FindObjectsOfType<ReplayGUI>()) engine::DestroyImmediate(p->gameObject());
        if (GameSession* r = GameManager::CurrentReplaySession()) engine::DestroyImmediate(r->gameObject());
    }
}

TEST_F(GoalSequence, SlowMotionAndThePushAwayFromTheGoal) {
    auto carol = AddPlayer(3, FootballTeam::Blue, "Carol");
    // At z 10 this car is about 100 from the goal, beyond the 90 between goal and centre, so d - b
    // would be negative and the test expects no push at all.
    NetworkRigidbody* far = MakeCar(3, 9, false, {0, 0.5f, 10});   // farther than the centre spawn
    Step();
    Score();
    ASSERT_TRUE(StepUntil([&] { return TypeCount(8) == 1; }, 5));
    EXPECT_NEAR(session->lastGoalTime, session->currentTime, 0.05f);
    const float goalAt = session->lastGoalTime;
    Step();   // the velocity change lands with the physics step
    const float d = 90.0f;   // goal (0, 2, -90) to the centre spawn (0, 2, 0)
    // The push is what is missing to the centre's distance. Bob at (0, 0.5, -80) is about 10.1
    // from the goal at (0, 2, -90), so he leaves with roughly 79.9 along z and a fifth of that,
    // 16, upwards.
    const float b = Vector3::Distance(bobCar->transform()->position(), red->transform()->position());
    const Vector3 v = Velocity(bobCar);
    EXPECT_NEAR(v.z, d - b, 0.05f * (d - b));
    EXPECT_NEAR(v.y, 0.2f * (d - b), 0.05f * (d - b));
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_LT(Velocity(annCar).z, v.z);   // farther from the goal, weaker
    EXPECT_NEAR(Velocity(far).z, 0.0f, 1e-3f);
    // Streaming is paused for all three cars, including the one that gets no push.
    for (auto* car : {annCar, bobCar, far}) EXPECT_FLOAT_EQ(car->pauseTransformStreamingFor, 3.0f);
    // Slow motion does not start with the goal but half a second later on the session's clock.
    EXPECT_TRUE(StepUntil([&] { return session->slowFor > 0.0f; }, 100));
    EXPECT_NEAR(session->currentTime - goalAt, 0.5f, 0.03f);
    (void)carol;
}

TEST_F(GoalSequence, NoSidewaysPushWhenTheGoalSitsOnTheCentre) {
    // Floats near 90 lie about 7.6e-6 apart, so with the goal at z -90 adding 1e-6 rounds back to
    // -90. The vector from goal to centre then has no length to take a direction from, and the
    // push must come out as zero and not as an invalid number.
    session->CenterSpawn->transform()->SetPosition(red->transform()->position() + Vector3(0, 0, 1e-6f));
    // Transform and body are moved together so that the distance to the goal is zero whichever of
    // them is read.
    bobCar->transform()->SetPosition(red->transform()->position());
    bobCar->rigidbody()->SetPosition(red->transform()->position());
    Score();
    ASSERT_TRUE(StepUntil([&] { return TypeCount(8) == 1; }, 5));
    Step();
    EXPECT_NEAR(Velocity(bobCar).x, 0.0f, 1e-4f);
    EXPECT_NEAR(Velocity(bobCar).z, 0.0f, 1e-4f);
}

// The wait is the effect's length less the message's age, so players who hear of the goal late
// still reach the replay on time. An age of 3000 ms leaving 7 s corresponds to an effect of 10 s.
TEST_F(GoalSequence, TheEffectWaitTakesTheNetworkDelayOff) {
    Clock();
    struct Case {
        std::int32_t ageMs;
        float wait;
    };
    // An age of 10500 ms is longer than the effect, and -2000 ms is a stamp ahead of the clock;
    // both fall back to the minimum wait of 0.01 s.
    for (const Case c : {Case{3000, 7.0f}, Case{10500, 0.01f}, Case{-2000, 0.01f}}) {
        // The subtraction is done unsigned because the millisecond clock may wrap: unsigned
        // arithmetic wraps by definition, while signed overflow is undefined.
        const std::int32_t sent = static_cast<std::int32_t>(static_cast<std::uint32_t>(NetworkBall::NetworkMs()) -
                                                            static_cast<std::uint32_t>(c.ageMs));
        Score(1.0f, sent);
        ASSERT_TRUE(StepUntil([&] { return TypeCount(8) == 1; }, 5));
        const float goalAt = session->lastGoalTime;
        ASSERT_TRUE(StepUntil([&] { return session->preventPauseBeforeReplay; }, 2000)) << c.ageMs;
        EXPECT_NEAR(session->currentTime - goalAt, c.wait, 0.03f) << c.ageMs;
        // The sequence is cut off in the middle, so its flag, its records and its shutter are
        // removed by hand. A remaining record of type 8 would break the count of exactly one in
        // the next case.
        session->StopAllRoutines();
        session->preventPauseBeforeReplay = false;
        session->actions.remove_if([](const ActionPtr& a) { return a->TypeId == 8 || a->TypeId == 25; });
        for (auto* s : engine::FindObjectsOfType<ReplayShutterAnimationEvent>()) engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(GoalSequence, TheReplayWindowFollowsTheLastHit) {
    // Score uses the red goal, so shortening the effect of that one is enough.
    red->disableGoalEffectAfter = 0.2f;
    // A hit 1 s before the goal gets the short lead of 4 s, one 12 s before it the long lead of 10
    // s. In the second case the hit lies 2 s before the window opens.
    for (float hit : {1.0f, 12.0f}) {
        Score(hit);
        ASSERT_TRUE(StepUntil([&] { return GameManager::CurrentReplaySession() != nullptr; }));
        GameSession* replay = GameManager::CurrentReplaySession();
        // The goal moment: the clock then less the effect wait and the shutter's time.
        const float before = hit < 2.0f ? 4.0f : 10.0f;
        EXPECT_FLOAT_EQ(session->replayTimeBeforeGoal, before);
        EXPECT_NEAR(replay->currentTime, session->lastGoalTime - before, 0.05f) << hit;
        // The window closes 2 s after the goal, so no later record may have been copied; 0.05
        // allows for the step size.
        for (const auto& a : replay->actions) EXPECT_LE(a->TimeStart, session->lastGoalTime + 2.0f + 0.05f);
        // The hit is passed as an age in seconds and ends up in the replay as a time: goal time
        // minus age.
        EXPECT_NEAR(replay->lastBallHitTime, session->lastGoalTime - hit, 0.05f);
        // Each sequence has to finish before the next goal, which would otherwise be refused.
        ASSERT_TRUE(StepUntil([&] { return !session->preventPauseBeforeReplay; }));
    }
}

// Follows one goal through all its stages: the flag that blocks pausing, the shutter, the camera
// switch, the end of the replay, and the return of everything that was changed on the way.
TEST_F(GoalSequence, AWholeSequenceOffline) {
    Quick();
    // Switched off first, so that the pause seen further down is the work of the sequence.
    session->rInput->pauseGyroInput = false;
    const int resets = session->rInput->resetCalls;
    Score();
    ASSERT_TRUE(StepUntil([&] { return session->preventPauseBeforeReplay; }));
    EXPECT_TRUE(session->rInput->pauseGyroInput);
    EXPECT_FALSE(session->myBall->visible);   // in the goal, hidden
    ASSERT_TRUE(StepUntil([&] { return ReplayShutterAnimationEvent::Instance; }, 10));
    ASSERT_TRUE(StepUntil([&] { return session->isReplayPlaying; }));
    EXPECT_FALSE(CameraEnabled(session->mainCamera.get()));
    EXPECT_TRUE(CameraEnabled(session->replayCamera->gameObject()));
    EXPECT_FALSE(annCar->visible);
    EXPECT_NEAR(session->shutterLoadingTime, content::kShutterReplayAt, 0.05f);
    // The shutter goes before the replay ends, so these two waits have to stay in this order.
    ASSERT_TRUE(StepUntil([&] { return !ReplayShutterAnimationEvent::Instance; }));
    ASSERT_TRUE(StepUntil([&] { return !session->isReplayPlaying; }));
    // Restored.
    EXPECT_TRUE(CameraEnabled(session->mainCamera.get()));
    EXPECT_FALSE(CameraEnabled(session->replayCamera->gameObject()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The physics step is checked along with the time scale, since a wrong value would outlive the
    // sequence and change how later frames are simulated.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GameSession::originalFixedTime());
    EXPECT_FALSE(session->GoalSound->activeSelf());
    EXPECT_FALSE(red->goalEffect->activeSelf());
    for (const auto& a : red->meshAnimators) EXPECT_EQ(a->currentAnimation(), "SoccerCheer");
    EXPECT_GT(session->rInput->resetCalls, resets);
    EXPECT_TRUE(annCar->visible && bobCar->visible);
    // The free mode's reset at once: ball back, "Go", pausing allowed; gyro 2 s later.
    EXPECT_TRUE(session->myBall->visible);
    EXPECT_EQ(session->myBall->transform()->position(), session->CenterSpawn->transform()->position());
    EXPECT_FALSE(session->preventPauseBeforeReplay);
    // Fetches the first record of type 25, or an empty pointer if there is none, which the
    // assertion below catches.
    const ActionPtr goal = [&] {
        for (const auto& a : session->actions) if (a->TypeId == 25) return a;
        return ActionPtr{};
    }();
    ASSERT_TRUE(goal);
    // The goal record stays open during the sequence and is closed by the reset. Equality with the
    // clock holds because no step has passed since then.
    EXPECT_FLOAT_EQ(goal->TimeEnd, session->currentTime);
    EXPECT_TRUE(session->rInput->pauseGyroInput);
    const float ended = session->currentTime;
    ASSERT_TRUE(StepUntil([&] { return !session->rInput->pauseGyroInput; }, 1000));
    EXPECT_NEAR(session->currentTime - ended, 2.0f, 0.03f);
}

TEST_F(GoalSequence, PausingIsRefusedWhileTheReplayComes) {
    Quick();
    Score();
    ASSERT_TRUE(StepUntil([&] { return session->preventPauseBeforeReplay; }));
    // The request is made while the flag is up and must be dropped, not held back: the same call
    // has to be made again after the sequence to take effect.
    session->PauseGame();
    Step();
    EXPECT_FALSE(session->gamePaused);
    ASSERT_TRUE(ToTheEnd());
    session->PauseGame();
    Step();
    EXPECT_TRUE(session->gamePaused);
}

// The golden flag is separate from the mode because a golden goal ends the match in place of the
// usual reset.
struct ResetCase {
    GameSession::Mode mode;
    bool golden;
};

// A separate class carries the parameter, so the plain tests of GoalSequence run once and not per
// mode.
class GoalSequenceResets : public GoalSequence, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(GoalSequenceResets, ByMode) {
    using M = GameSession::Mode;
    const ResetCase c = GetParam();
    Quick();
    session->mode = c.mode;
    session->lastGoalIsGolden = c.golden;
    // A known start value lets the checks below tell three outcomes apart: time added, time set to
    // zero, or time left to run.
    session->timeLeft = 50.0f;
    // The cannon manager with its 10 s exists in every mode, so the test also shows that the other
    // modes leave it alone.
    engine::GameObject* panel = engine::GameObject::Create("BFGManager");
    auto* cannons = panel->AddComponent<BFGManager>();
    cannons->AddTime = 10.0f;
    annCar->transform()->SetPosition({5, 0.5f, 5});
    Score();
    ASSERT_TRUE(ToTheEnd()) << static_cast<int>(c.mode);
    const Vector3 centre = session->CenterSpawn->transform()->position();
    const Vector3 ball = session->myBall->transform()->position();
    if (c.mode == M::SingleBFG) {
        EXPECT_EQ(ball, centre);
        EXPECT_EQ(session->myBall->rigidbody->velocity(), Vector3::zero());
        // From 50 s the bonus leads to about 60 less the time that ran during the sequence. More
        // than 55 cannot be reached without it.
        EXPECT_GT(session->timeLeft, 55.0f);   // the cannons' extra time
    } else if (c.golden) {
        // A golden goal forces the remaining time to zero, which lets the match run out.
        EXPECT_FLOAT_EQ(session->timeLeft, 0.0f);
        engine::GameObject* label = Shown("GoldenGoal");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetComponent<engine::UILabel>()->color(), engine::Color(1, 0.92156863f, 0.015686275f, 1));
        EXPECT_NE(ball, centre);   // no reset: the game ends
    } else {
        EXPECT_EQ(ball, centre);
        EXPECT_TRUE(session->myBall->visible);
        // Below 51 means that the cannons' 10 s were not added here.
        EXPECT_LT(session->timeLeft, 51.0f);
    }
    engine::DestroyImmediate(panel);
    session->lastGoalIsGolden = false;
}

// Free mode is listed twice with the golden flag as the one difference, so the two results can be
// compared directly.
INSTANTIATE_TEST_SUITE_P(Modes, GoalSequenceResets,
                         ::testing::Values(ResetCase{GameSession::Mode::SingleAI, false},
                                           ResetCase{GameSession::Mode::SingleBFG, false},
                                           ResetCase{GameSession::Mode::SingleFree, false},
                                           ResetCase{GameSession::Mode::SingleFree, true}));

// The new owner is held back until the replay is over, so the replay still shows the goal under
// the name it had when the shot was taken.
TEST_F(GoalSequence, CaptureShowsTheOldHolderInTheReplayThenTheScorer) {
    Quick();
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    red->SetCaptureState("Ann", FootballTeam::Red);
    session->GotCaptureGoal(red->Id, bob->id, NetworkBall::NetworkMs(), 1.0f, false, false, false);
    ASSERT_TRUE(StepUntil([&] { return session->isReplayPlaying; }));
    EXPECT_EQ(red->capturedByName, "Ann");
    ASSERT_TRUE(StepUntil([&] { return !session->preventPauseBeforeReplay; }));
    EXPECT_EQ(red->capturedByName, "Bob");
    EXPECT_EQ(red->capturedTeam, FootballTeam::Blue);
}

TEST_F(GoalSequence, CaptureOwnership) {
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    log.Clear();
    session->SetGoalTeam(red, FootballTeam::Blue);
    EXPECT_TRUE(log.Contains("set goal 0 to team 2"));
    EXPECT_EQ(session->GetGoalTeam(red), FootballTeam::Blue);
    EXPECT_EQ(red->Board->color(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(red->blueEffects, 1);
    // The goal now stands in both lists, and the lookup order decides which team it belongs to.
    session->SetGoalTeam(red, FootballTeam::Red);   // never taken off the blue list here
    EXPECT_EQ(session->blueGoalsCaptured.size(), 1u);
    EXPECT_EQ(session->GetGoalTeam(red), FootballTeam::Red);   // red is asked first
    EXPECT_EQ(red->Board->color(), engine::Color(1, 0, 0, 1));
    // Neither green nor none puts the goal into a list, so the blue goal still has no owner and
    // the two lists together keep the two entries of the red goal.
    session->SetGoalTeam(blue, FootballTeam::Green);
    session->SetGoalTeam(blue, FootballTeam::None);
    EXPECT_EQ(session->GetGoalTeam(blue), FootballTeam::None);
    EXPECT_EQ(session->redGoalsCaptured.size() + session->blueGoalsCaptured.size(), 2u);
    EXPECT_EQ(session->GetGoalTeam(nullptr), FootballTeam::None);

    // Posts: 2 blue and 1 red of 4 give blue, blue, white, red; overlapping counts go blue.
    std::vector<UITextureDynamic*> posts;
    // The posts are replaced by four known ones, as the colouring depends on how many there are.
    session->goals.clear();
    for (int i = 0; i < 4; ++i) {
        posts.push_back(engine::GameObject::Create("post")->AddComponent<UITextureDynamic>());
        session->goals.push_back(posts.back());
    }
    session->blueGoalsCaptured = {red, blue};
    session->redGoalsCaptured = {red};
    // Blue fills from the front and red from the back. With 2 blue and 1 red, posts 0 and 1 turn
    // blue, post 3 turns red, and post 2 stays white.
    session->updateCTF_TopGoalsScore();
    const engine::Color b{0, 0, 1, 1}, r{1, 0, 0, 1}, w{1, 1, 1, 1};
    EXPECT_EQ(posts[0]->TextureColor(), b);
    EXPECT_EQ(posts[1]->TextureColor(), b);
    EXPECT_EQ(posts[2]->TextureColor(), w);
    EXPECT_EQ(posts[3]->TextureColor(), r);
    // The list's length counts, so a goal entered twice counts twice. Three blue cover posts 0 to
    // 2 and two red cover 2 and 3; post 2 is claimed by both and goes to blue.
    session->blueGoalsCaptured = {red, blue, red};
    session->redGoalsCaptured = {red, blue};
    session->updateCTF_TopGoalsScore();
    EXPECT_EQ(posts[2]->TextureColor(), b);
    EXPECT_EQ(posts[3]->TextureColor(), r);
}

TEST_F(GoalSequence, ResetCaptureOnlyInCapture) {
    engine::GameObject* banner = engine::GameObject::Create("GoldenGoal");
    auto* things = engine::GameObject::Create("TakeThings")->AddComponent<TakeThings>();
    // The banner is reached through this component, so it has to be linked before the reset is
    // called.
    things->GoldenGoal = banner;
    // The same state is built afresh for both modes. In plain multiplayer the car id, the name and
    // the banner must all survive the call; in capture mode all three are cleared.
    for (auto mode : {GameSession::Mode::Multiplayer, GameSession::Mode::MultiplayerCaptureTheField}) {
        session->mode = mode;
        red->LastCarId = 7;
        red->SetCaptureState("Ann", FootballTeam::Red);
        banner->SetActive(true);
        session->resetCTFMode();
        const bool capture = mode == GameSession::Mode::MultiplayerCaptureTheField;
        EXPECT_EQ(red->LastCarId, capture ? -1 : 7);
        EXPECT_EQ(banner->activeSelf(), !capture);
        EXPECT_EQ(red->capturedByName.empty(), capture);
    }
}

// ---- the replay routine

class PlayingReplay : public GoalSequence {
protected:
    // Puts the clock at 10 s and adds a single ball record from 9.0 to 9.2 s, which lies inside
    // the window of 5 to 12 s that the replay is cut from.
    void SetUp() override {
        GoalSequence::SetUp();
        session->currentTime = 10.0f;
        auto state = std::make_shared<BallStateAction>();
        state->TimeStart = 9.0f;
        state->TimeEnd = 9.2f;
        state->Position = {3, 2, 4};
        session->actions.push_back(state);
    }
    GameSession* Replay() { return session->CreateReplaySession(5.0f, 12.0f); }
    // Null if there is no panel or if it is of another type, so tests check it before use.
    ReplayGUI* Panel() const { return dynamic_cast<ReplayGUI*>(session->replayGui.get()); }
};

TEST_F(PlayingReplay, RefusedAfterGameOverOrWhilePlaying) {
    GameSession* replay = Replay();
    ASSERT_TRUE(replay);
    session->isGameOver = true;
    // The cameras are set the wrong way round on purpose, so the refusal has to put them right to
    // pass.
    session->replayCamera->GetComponent<engine::Camera>()->SetEnabled(true);
    session->mainCamera->GetComponent<engine::Camera>()->SetEnabled(false);
    session->StartRoutine(session->PlayReplay(replay, 5, 12, 9, 8));
    Step();
    EXPECT_TRUE(log.Contains("Can not replay because game is over"));
    EXPECT_TRUE(CameraEnabled(session->mainCamera.get()));
    EXPECT_FALSE(CameraEnabled(session->replayCamera->gameObject()));
    EXPECT_FALSE(session->isReplayPlaying);
    session->isGameOver = false;
    // With the flag already up the second call must back out before it hides the cars, which
    // belong to the running replay.
    session->isReplayPlaying = true;
    session->StartRoutine(session->PlayReplay(replay, 5, 12, 9, 8));
    Step();
    EXPECT_TRUE(log.Contains("Already playing replay"));
    EXPECT_TRUE(annCar->visible);
}

// The click handler is called directly, so the skip is tested in free mode too, where the button
// is hidden.
TEST_F(PlayingReplay, TheSkipButtonAndAnOfflineSkip) {
    struct Case {
        GameSession::Mode mode;
        bool shown;
    };
    for (const Case c : {Case{GameSession::Mode::SingleFree, false}, Case{GameSession::Mode::SingleAI, true}}) {
        session->mode = c.mode;
        GameSession* replay = Replay();
        ASSERT_TRUE(replay);
        session->StartRoutine(session->PlayReplay(replay, 5, 12, 9, 8));
        Step();
        ReplayGUI* panel = Panel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->skipButton->activeSelf(), c.shown);
        // The fourth argument of PlayReplay arrives in the session as the time of the last hit.
        EXPECT_EQ(replay->lastBallHitTime, 9.0f);
        EXPECT_FALSE(annCar->visible);
        EXPECT_FALSE(session->myBall->visible);
        panel->onSkipReplayClicked();
        EXPECT_EQ(panel->skipReplayTime, NetworkBall::NetworkMs());
        Step();
        // A skip leaves exactly one record of type 27, which a replay that runs to its end does
        // not.
        EXPECT_EQ(TypeCount(27), 1);
        EXPECT_FALSE(session->isReplayPlaying);
        // The playing flag drops first; the session itself is gone one step later, and the cars
        // are checked after that.
        Step();
        EXPECT_FALSE(GameManager::CurrentReplaySession());
        EXPECT_TRUE(annCar->visible);
        EXPECT_FALSE(session->myBall->visible);   // offline the reset shows it
        // Removed so that the count of one also holds for the second case.
        session->actions.remove_if([](const ActionPtr& a) { return a->TypeId == 27; });
    }
}

TEST_F(PlayingReplay, TheScorersPictureComesByKind) {
    content::RegisterHudContent();
    const auto ai = engine::Resources::Load<engine::Texture>("theme1/HD/ai");
    ASSERT_TRUE(ai);
    const auto downloaded = std::make_shared<engine::Texture2D>(4, 4);
    const auto own = std::make_shared<engine::Texture2D>(4, 4);
    const auto shown = std::make_shared<engine::Texture2D>(4, 4);
    // The download is stored under an address and a profile id; the cases below find it by the
    // profile id.
    DownloadManager::AddTexture("http://127.0.0.1/avatar/bob.png", downloaded, "bob-profile");
    struct Case {
        const char* name;
        bool isAI;
        const char* profileId;
        std::shared_ptr<engine::Texture2D> image;
        std::shared_ptr<engine::Texture> expected;
    };
    // The cases fix the order of preference: the stock picture for a computer driver, then a
    // finished download, then the image in the player's record. If none applies, the panel keeps
    // what it showed.
    const Case cases[] = {
        {"computer driver", true, "", nullptr, ai},
        {"computer driver with a picture", true, "", own, ai},
        {"finished download", false, "bob-profile", nullptr, downloaded},
        {"finished download over the record's", false, "bob-profile", own, downloaded},
        {"the record's own", false, "nobody", own, own},
        {"nothing to show", false, "nobody", nullptr, shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scorer = std::make_shared<GameSessionPlayer>(false, 2, "Bob");
        scorer->isAI = c.isAI;
        scorer->profileId = c.profileId;
        scorer->image = c.image;
        // The picture is taken from the last scorer, so this has to be set before the replay
        // starts.
        session->lastGoaler = scorer;
        GameSession* replay = Replay();
        ASSERT_TRUE(replay);
        ReplayGUI* panel = Panel();
        ASSERT_TRUE(panel && panel->playerImage);
        panel->playerImage->SetTexture(shown);   // what the panel showed before
        session->StartRoutine(session->PlayReplay(replay, 5, 12, 9, 8));
        Step();
        // Compares pointers, since the three test textures have the same size and could not be
        // told apart by it.
        EXPECT_EQ(panel->playerImage->overrideFile.get(), c.expected.get());
        // The replay must run out before the next case, because a second one is refused while the
        // first is playing.
        ASSERT_TRUE(StepUntil([&] { return !session->isReplayPlaying; }, 1000));
    }
    // The download store is static and would hand Bob's picture to later tests.
    DownloadManager::Reset();
}

TEST_F(PlayingReplay, TheManagerPlaysTheWindowOutAndEndsIt) {
    GameSession* replay = Replay();
    ASSERT_TRUE(replay);
    // Becomes false when the session is destroyed, which a raw pointer could not show.
    engine::Ref<GameSession> held(replay);
    session->StartRoutine(session->PlayReplay(replay, 5, 12, 9, 8));
    ASSERT_TRUE(StepUntil([&] { return !session->isReplayPlaying; }, 1000));
    EXPECT_FALSE(held);
    EXPECT_EQ(TypeCount(27), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PlayingReplay, TheShutterSwitchesCamerasAndPlacesTheReplayBall) {
    GameSession* replay = Replay();
    ASSERT_TRUE(replay);
    const float before = session->currentTime;
    // The shutter routine runs on its own here, without PlayReplay, so what follows is the effect
    // of the shutter's events alone.
    session->StartRoutine(session->loadShutter(red, FootballTeam::Red, FootballTeam::Blue));
    Step();
    ASSERT_TRUE(ReplayShutterAnimationEvent::Instance);
    EXPECT_TRUE(ReplayShutterAnimationEvent::Instance->redSad->activeSelf());
    EXPECT_EQ(ReplayShutterAnimationEvent::Instance->replaySession.get(), replay);
    // The main camera goes off no later than the replay camera comes on, and the replay ball then
    // takes the one recorded position from SetUp.
    ASSERT_TRUE(StepUntil([&] { return !CameraEnabled(session->mainCamera.get()); }, 100));
    ASSERT_TRUE(StepUntil([&] { return CameraEnabled(session->replayCamera->gameObject()); }, 100));
    ASSERT_TRUE(StepUntil([&] { return replay->myBall && replay->myBall->transform()->position() == Vector3(3, 2, 4); }, 5));
    Step(2);
    // The loading time is the span from the start of the routine to the replay event, checked once
    // against the session's clock and once against the event's place in the animation.
    EXPECT_NEAR(session->shutterLoadingTime, session->currentTime - before, 0.1f);
    EXPECT_NEAR(session->shutterLoadingTime, content::kShutterReplayAt, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return !ReplayShutterAnimationEvent::Instance; }, 100));
}

TEST_F(PlayingReplay, WithoutTheCameraEventTheWaitEndsWithTheShutter) {
    // Both the session's reference and the object itself are removed, so the camera cannot be
    // found again by name.
    session->replayCamera = nullptr;
    engine::DestroyImmediate(engine::GameObject::Find("ReplayCamera"));
    // The flag is shared because the routine keeps its own copy and may outlive this scope.
    auto done = std::make_shared<bool>(false);
    struct Runner {
        // A static function with parameters, not a capturing lambda: a coroutine copies its
        // parameters into its frame, while captures stay in the lambda object and would dangle
        // once that is gone.
        static engine::Routine Run(GameSession* s, FootballGoal* g, std::shared_ptr<bool> flag) {
            // The flag is set after the awaited routine has completely finished, so a wait that
            // hangs on the missing event would run into the step limit.
            co_await s->loadShutter(g, FootballTeam::None, FootballTeam::Blue);
            *flag = true;
        }
    };
    session->StartRoutine(Runner::Run(session, red, done));
    ASSERT_TRUE(StepUntil([&] { return *done; }, 200));
    EXPECT_FALSE(ReplayShutterAnimationEvent::Instance);
}

TEST_F(GoalSequence, WithoutTheTemplateTheSequenceGoesOnToItsReset) {
    Quick();
    // The replacement builds an object without a session component, so no replay can be created
    // from it.
    engine::Resources::RegisterTemplate("ReplaySession", [] { return engine::GameObject::Create("Nothing"); });
    // Drops what was loaded before, so that the next load uses the new registration.
    engine::Resources::ResetLoaded();
    Score();
    // The missing replay must not leave the flag up, as that would block pausing and keep the ball
    // in the goal.
    ASSERT_TRUE(ToTheEnd());
    EXPECT_TRUE(log.Contains("no replay session template"));
    EXPECT_EQ(session->myBall->transform()->position(), session->CenterSpawn->transform()->position());
    EXPECT_TRUE(CameraEnabled(session->mainCamera.get()));
    EXPECT_FALSE(session->isReplayPlaying);
}

} // namespace
