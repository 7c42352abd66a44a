// Headless free drive on "SoccerDrift": the player car under scripted throttle drives the ball
// into a goal; the goal is recorded once, the shutter opens the replay, the replay's ball and
// car clone follow their recorded samples while the live ones hide, and the scene comes back
// to play; a second goal gets its own replay. For a goal effect of 10 s and of 20 s.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "DrivingFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/StateActions.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

// One recorded position with its start time. OnPolyline looks at the position alone; the times
// bound the stretch of the replay clock that gets checked.
struct Sample {
    float time;
    Vector3 at;
};

// Distance from a point to the polyline of the samples, and the segment it lies on.
std::pair<float, int> OnPolyline(const std::vector<Sample>& s, Vector3 p) {
    float best = std::numeric_limits<float>::max();
    int segment = -1;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const Vector3 a = s[i].at, ab = s[i + 1].at - s[i].at;
        const float len = ab.sqrMagnitude();
        // Projects p onto the segment and clamps to its ends. From (0,0,0) to (0,0,4) with p at z
        // 1 the dot product is 4 and len is 16, so t is 0.25. Two equal samples give len 0, and t
        // 0 avoids the division.
        const float t = len > 0.0f ? std::clamp(Vector3::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
        const float d = Vector3::Distance(p, a + ab * t);
        // The strict comparison keeps the earlier segment on an exact tie, as at a sample shared
        // by two segments.
        if (d < best) {
            best = d;
            segment = static_cast<int>(i);
        }
    }
    // One sample makes no segment, so the loop never ran. An empty list falls through to the
    // largest float and segment -1.
    if (s.size() == 1) return {Vector3::Distance(p, s[0].at), 0};
    return {best, segment};
}

// The parameter is the goal effect's length in seconds. A round is DriveInto, WatchTheReplay,
// BackToPlay in that order, each starting from the state the one before it leaves.
class GoalReplayEndToEnd : public DrivingFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        DrivingFixture::SetUp();
        engine::RenderSystem::SetEnabled(false);   // nothing here looks at pixels
        ASSERT_TRUE(StartSoccerArena("free"));
        // The goals are reached through a static list, so the arena has to be started first.
        for (const auto& g : FootballGoal::all) g->disableGoalEffectAfter = GetParam();
    }
    // Key state and the render switch are static and would carry over into the next test. The key
    // is released here too because a failed wait in DriveInto returns with it still held.
    void TearDown() override {
        engine::Input::SetKey(engine::KeyCode::UpArrow, false);
        engine::RenderSystem::SetEnabled(true);
        DrivingFixture::TearDown();
    }
    // Counts the records now in the live session's list; callers compare against an earlier count
    // when older records may still be there.
    int Count(std::uint16_t type) const {
        int n = 0;
        for (const auto& a : session->actions) n += a->TypeId == type;
        return n;
    }
    // A missing object or one without a camera counts as off. Just the component's flag is read,
    // not whether its object is active.
    static bool CameraOn(engine::GameObject* g) {
        auto* c = g ? g->GetComponent<engine::Camera>() : nullptr;
        return c && c->enabled();
    }
    // The car 8 m before the ball, the ball 10 m before the goal line, full throttle to the goal.
    void DriveInto(float side) {
        NetworkRigidbody* car = session->rigidPlayer.get();
        // The side is 1 or -1 and mirrors the whole setup. For -1 the line is at z -90, the ball
        // at -80 and the car at -72, turned by 180 degrees to face it.
        const float line = 90.0f * side;
        car->Teleport({0, 0.5f, line - side * 18.0f}, engine::Quaternion::Euler(0, side > 0 ? 0.0f : 180.0f, 0));
        NetworkBall* ball = session->myBall.get();
        // Body and transform get the same position so that they agree before the next step, and
        // the velocity is cleared because the ball may still be moving.
        ball->rigidbody->SetPosition({0, 2, line - side * 10.0f});
        ball->transform()->SetPosition({0, 2, line - side * 10.0f});
        ball->rigidbody->SetVelocity(Vector3::zero());
        Step(3);
        // Taken just before the throttle, so the wait also works for the second goal, when the
        // list already holds a record of type 25.
        const int goals = Count(25);
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        ASSERT_TRUE(StepUntil([&] { return Count(25) > goals; }, 1500)) << "ball at " << ball->transform()->position().z;
        engine::Input::SetKey(engine::KeyCode::UpArrow, false);
    }
    // From the goal until the replay session is gone, checking the replay frame by frame.
    void WatchTheReplay() {
        // This wait spans the goal effect, up to 20 s by parameter, hence the large step limit.
        ASSERT_TRUE(StepUntil([&] { return GameManager::CurrentReplaySession() != nullptr; }, 3000));
        // The reference turns false once the session is destroyed, which is what ends the loop
        // below.
        engine::Ref<GameSession> replay(GameManager::CurrentReplaySession());
        std::vector<Sample> ballSamples;
        std::map<std::int32_t, std::vector<Sample>> carSamples;
        // The samples are copied out before playback because the replay's list empties as its
        // records are played. TypeId decides the cast.
        for (const auto& a : replay->actions) {
            if (a->TypeId == 2) ballSamples.push_back({a->TimeStart, static_cast<BallStateAction&>(*a).Position});
            if (a->TypeId == 3) {
                auto& c = static_cast<CarStateAction&>(*a);
                carSamples[c.CarId].push_back({c.TimeStart, c.Position});
            }
        }
        ASSERT_GT(ballSamples.size(), 3u);
        // The replay's clone carries the same car id as the live car, so one id finds both the
        // samples and the clone.
        const std::int32_t carId = session->rigidPlayer->sessionId;
        ASSERT_GT(carSamples[carId].size(), 3u);
        ASSERT_TRUE(StepUntil([&] { return !ReplayShutterAnimationEvent::Instance; }, 500));
        int ballSegment = 0, carSegment = 0, checked = 0;
        while (replay) {
            const float clock = replay->currentTime;
            NetworkBall* ball = replay->myBall.get();
            NetworkRigidbody* car = replay->FindCar(carId);
            // Frames outside the recorded stretch of either object are skipped, as there are no
            // two samples to lie between. The size checks above make front and back valid.
            if (ball && car && clock > ballSamples.front().time && clock < ballSamples.back().time &&
                clock > carSamples[carId].front().time && clock < carSamples[carId].back().time) {
                const auto [bd, bs] = OnPolyline(ballSamples, ball->transform()->position());
                const auto [cd, cs] = OnPolyline(carSamples[carId], car->transform()->position());
                EXPECT_LT(bd, 0.01f) << "ball at replay clock " << clock;
                EXPECT_LT(cd, 0.01f) << "car at replay clock " << clock;
                // The segment index may stay or grow but not fall, so an object that lies on the
                // path but runs backwards along it still fails.
                EXPECT_GE(bs, ballSegment);
                EXPECT_GE(cs, carSegment);
                ballSegment = bs;
                carSegment = cs;
                ++checked;
                EXPECT_FALSE(session->rigidPlayer->visible);
                EXPECT_FALSE(session->myBall->visible);
                EXPECT_TRUE(CameraOn(session->replayCamera->gameObject()));
            }
            Step();
        }
        // Without this the test could pass with nothing compared, for instance if the clone was
        // not found in a single frame.
        EXPECT_GT(checked, 20);
    }
    void BackToPlay() {
        ASSERT_TRUE(StepUntil([&] { return !session->isReplayPlaying; }, 100));
        EXPECT_TRUE(CameraOn(session->mainCamera.get()));
        EXPECT_FALSE(CameraOn(session->replayCamera->gameObject()));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        Step();
        // A tolerance of 0.2 is used instead of equality because the ball is no longer frozen at
        // this point.
        const Vector3 centre = engine::GameObject::Find("centerSpawn")->transform()->position();
        EXPECT_LT(Vector3::Distance(session->myBall->transform()->position(), centre), 0.2f);
        EXPECT_TRUE(session->myBall->visible);
        EXPECT_NE(session->myBall->rigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
        // Either sprite will do as the start sign, but both have to be off again within 200 steps.
        EXPECT_TRUE(session->spriteGo->activeSelf() || session->spriteGoFootball->activeSelf());
        EXPECT_TRUE(StepUntil([&] { return !session->spriteGo->activeSelf() && !session->spriteGoFootball->activeSelf(); }, 200));
        EXPECT_FALSE(session->preventPauseBeforeReplay);
        // Recording again: only a car that moves is sampled, and the reset parks it on a spawn.
        const int samples = Count(3);
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        Step(100);
        engine::Input::SetKey(engine::KeyCode::UpArrow, false);
        EXPECT_GT(Count(3), samples);
    }
};

// The goal at negative z counts for blue and the one at positive z for red, so the two scores tell
// the goals apart.
TEST_P(GoalReplayEndToEnd, TwoGoalsEachWithItsReplay) {
    DriveInto(-1.0f);
    Step(2);
    EXPECT_EQ(Count(25), 1);
    EXPECT_EQ(Count(8), 1);
    EXPECT_EQ(session->player->GoalCount, 1);
    EXPECT_EQ(session->room->BlueTeamScore, 1);
    EXPECT_FALSE(session->myBall->visible);
    WatchTheReplay();
    BackToPlay();

    DriveInto(1.0f);
    WatchTheReplay();
    BackToPlay();
    EXPECT_EQ(Count(25), 2);
    EXPECT_EQ(session->room->RedTeamScore, 1);
    // With the throttle released, 500 more steps must not add a third goal record.
    Step(500);
    EXPECT_EQ(Count(25), 2);
}

INSTANTIATE_TEST_SUITE_P(GoalEffect, GoalReplayEndToEnd, ::testing::Values(10.0f, 20.0f));

} // namespace
