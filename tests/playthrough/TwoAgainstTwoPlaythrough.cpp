// Two against two offline as a player reaches it: from the garage through the mode and track
// pages into the soccer arena, a match of four cars (the player and three computer drivers)
// to its first goal, the goal replay behind its shutter skipped by its button, the match to
// its end, the game-over card with both teams, and its exit back to the garage.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "session/arena/NetworkBall.h"
#include "engine/Random.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"

namespace {

namespace theme = content::theme;

constexpr int kSeed = 7;

class TwoAgainstTwoPlaythrough : public GarageStartFixture {
protected:
    // ARENA_SHOTS=1 keeps the frames the test reads, full size, in /tmp.
    static void Keep(const engine::Picture& p, const std::string& name) { KeepShot(p, "ARENA_SHOTS", "/tmp/arena-" + name + ".png"); }
    static GameSession* Session() { return GameSession::Instance.get(); }
    static int Goals() {
        GameSession* s = Session();
        return s && s->room ? s->room->RedTeamScore + s->room->BlueTeamScore : -1;
    }

    // The player drives at the ball, from behind it as seen from the other team's goal, steering
    // by the arrows as they see it; frames of `frame` s until done or the seconds pass.
    bool ChaseTheBall(const std::function<bool()>& done, double seconds, double frame) {
        Hold(engine::KeyCode::UpArrow);
        const int frames = static_cast<int>(seconds / frame);
        const int second = static_cast<int>(1.0 / frame);
        bool held = false;
        engine::Vector3 lastAt;
        int reversing = 0;
        for (int i = 0; i < frames && !(held = done()); ++i) {
            GameSession* s = Session();
            engine::GameObject* car = s ? s->PlayerCar() : nullptr;
            if (car && s->myBall && s->player) {
                const engine::Vector3 at = car->transform()->position();
                // Wedged against a wall or a car: back off for a second, as a player would.
                if (reversing == 0 && i % second == 0) {
                    if (i > 0 && (at - lastAt).magnitude() < 0.5f) reversing = second;
                    lastAt = at;
                }
                engine::Input::SetKey(engine::KeyCode::UpArrow, reversing == 0);
                engine::Input::SetKey(engine::KeyCode::DownArrow, reversing > 0);
                if (reversing > 0) {
                    --reversing;
                    lastAt = at;
                    clock->Advance(frame);
                    engine::Engine::Step();
                    continue;
                }
                const engine::Vector3 ball = s->myBall->transform()->position();
                const float goalZ = s->player->team == FootballTeam::Red ? 90.0f : -90.0f;
                engine::Vector3 behind = ball - engine::Vector3(0.0f, 0.0f, goalZ);
                behind.y = 0.0f;
                engine::Vector3 target = ball + behind.normalized() * 5.0f;
                if ((ball - at).magnitude() < 12.0f) target = ball;
                engine::Vector3 to = target - at, forward = car->transform()->forward();
                to.y = forward.y = 0.0f;
                const float turn = engine::Vector3::Cross(forward, to).y / std::max(0.01f, to.magnitude() * forward.magnitude());
                engine::Input::SetKey(engine::KeyCode::RightArrow, turn > 0.15f);
                engine::Input::SetKey(engine::KeyCode::LeftArrow, turn < -0.15f);
            }
            clock->Advance(frame);
            engine::Engine::Step();
        }
        for (engine::KeyCode k : {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::RightArrow, engine::KeyCode::LeftArrow}) Release(k);
        return held || done();
    }

    void EnterTheArena() {
        OpenTheArenasIntro();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Session() && Session()->goCounterDone; }, 15.0));
    }
};

TEST_F(TwoAgainstTwoPlaythrough, AMatchToItsGoalReplayAndGameOverAndBackToTheGarage) {
    engine::Random::InitState(kSeed);   // one team draw and one match on every run
    EnterTheArena();
    GameSession* session = Session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->mode, GameSession::Mode::SingleAI);
    ASSERT_EQ(session->cars.size(), 4u);
    int computer = 0;
    for (const auto& p : session->playerList) computer += p && p->isAI ? 1 : 0;
    EXPECT_EQ(computer, 3);

    // The arena and its HUD: clock and both team scores at the top, the pitch below.
    RunSeconds(1.0);
    const engine::Picture play = Frame();
    Keep(play, "play");
    EXPECT_TRUE(RectHasInk(play, {508, 20, 80, 56}, ToRgb(content::HudColours::kRedTeam), 40, 300)) << "red score";
    EXPECT_TRUE(RectHasInk(play, {692, 20, 80, 56}, ToRgb(content::HudColours::kBlueTeam), 40, 300)) << "blue score";
    EXPECT_TRUE(RectHasInk(play, {590, 20, 100, 56}, ToRgb(theme::Colours::kText), 40, 60)) << "the clock";
    EXPECT_GT(CountContrast(play, {0, 300, 1280, 420}), 2000) << "the pitch and its lines";
    ExpectGolden(play, "tests/playthrough/golden/arena_hud.png", 32, 0.08);

    // The first goal: the shutter closes, the replay plays with its skip button, a click ends it.
    // Nothing reads a picture until the replay shows: those frames are not drawn.
    engine::RenderSystem::SetEnabled(false);
    ASSERT_TRUE(ChaseTheBall([] { return Goals() >= 1; }, 120.0, kFrameTime)) << "no goal";
    // The goal's celebration, then the shutter closes and the replay begins.
    ASSERT_TRUE(CoarseUntil([] { return Shown("SkipButton"); }, 40.0, 1.0 / 3.0));
    engine::RenderSystem::SetEnabled(true);
    Step(3);
    const engine::Picture replay = Frame();
    Keep(replay, "replay");
    const auto skip = ObjectRect("SkipButton");
    ASSERT_TRUE(skip);
    EXPECT_TRUE(RectHasInk(replay, *skip, ToRgb(theme::Colours::kAccent), 40, 1000)) << "the skip button";
    ASSERT_TRUE(ClickObject("SkipButton"));
    ASSERT_TRUE(StepUntil([] { return Session() && !Session()->isReplayPlaying; }, 10.0)) << "the skip did not end the replay";
    EXPECT_FALSE(Shown("SkipButton"));

    // The rest of the match, to the end of its clock, undrawn.
    engine::RenderSystem::SetEnabled(false);
    ASSERT_TRUE(CoarseUntil([] { return Shown("ExitButton"); }, 360.0, 1.0 / 3.0)) << Session()->timeLeft;
    engine::RenderSystem::SetEnabled(true);
    Step(3);
    const engine::Picture over = Frame();
    Keep(over, "over");
    EXPECT_TRUE(RectHasInk(over, {200, 80, 520, 100}, ToRgb(content::HudColours::kRedTeam), 40, 2000)) << "red board";
    EXPECT_TRUE(RectHasInk(over, {560, 80, 520, 100}, ToRgb(content::HudColours::kBlueTeam), 40, 2000)) << "blue board";
    EXPECT_TRUE(RectHasInk(over, *ObjectRect("ExitButton"), ToRgb(theme::Colours::kSecondary), 40, 1000)) << "the exit";
    ExpectGolden(over, "tests/playthrough/golden/soccer_game_over.png", 32, 0.05);

    // The finished match goes into a replay slot.
    ASSERT_FALSE(GameManager::getReplayFiles()[0]);
    ASSERT_TRUE(ClickObject("SaveReplay"));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameManager::getReplayFiles()[0]); }, 5.0)) << "not saved";

    ASSERT_TRUE(ClickObject("ExitButton"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }, 30.0)) << ActiveScene();
}

} // namespace
