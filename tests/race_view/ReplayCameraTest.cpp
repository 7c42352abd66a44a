// The goal-replay camera on the real clock (drift toward the action, box, hitches, nearest
// goal) and the shutter's face for the viewer's team.
#include <gtest/gtest.h>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks how the replay camera moves and which face the replay shutter shows. The camera tests
// share a fixture with two box corners, a ball as target and a camera 20 units from it; they add
// goals, run frames of a chosen length and compare positions. The first frame only initialises the
// camera, so movement is expected from the second on. The shutter test runs no frames: it calls
// Init for each row of a table and reads which face objects are active. MakeGoal places the goal
// and sets its team before activating it.
FootballGoal* MakeGoal(Vector3 at, FootballTeam team = FootballTeam::Red) {
    GameObject* g = GameObject::Create("Goal");
    g->SetActive(false);
    g->transform()->SetPosition(at);
    auto* goal = g->AddComponent<FootballGoal>();
    goal->Team = team;
    g->SetActive(true);
    return goal;
}

class ReplayCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        // The two corner objects span the box the camera is held in, here x and z from -100 to 100
        // and y from 0 to 50, wide enough not to matter unless a test moves or removes a corner.
        GameObject::Create("MinObj_Replay")->transform()->SetPosition({-100, 0, -100});
        maxObj = GameObject::Create("MaxObj_Replay");
        maxObj->transform()->SetPosition({100, 50, 100});
        aim = GameObject::Create("Ball");
        aim->transform()->SetPosition({20, 5, 0});
        GameObject* holder = GameObject::Create("ReplayCamera");
        holder->transform()->SetPosition({0, 5, 0});
        holder->AddComponent<engine::Camera>()->SetEnabled(false);
        camera = holder->AddComponent<ReplayCamera>();
        camera->target = aim->transform();
    }
    void TearDown() override {
        // The time scale is global, so the slow motion of one test must not reach the next.
        engine::Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    Vector3 At() const { return camera->transform()->position(); }

    GameObject* maxObj = nullptr;
    GameObject* aim = nullptr;
    ReplayCamera* camera = nullptr;
};

TEST_F(ReplayCameraTest, DriftsWithTheSquareOfTheDistanceOnTheRealClock) {
    MakeGoal({0, 0, -40});
    RunFrames(1, 0.02);   // start: look point on the target, stamp taken
    EXPECT_EQ(camera->currentTargetPos, Vector3(20, 5, 0));
    EXPECT_EQ(At(), Vector3(0, 5, 0));
    engine::Time::SetTimeScale(0.1f);   // slow motion does not slow it
    RunFrames(1, 0.02);
    // The step is 0.025 * seconds * distance squared: 0.025 * 0.02 * 400 = 0.2 units toward the
    // ball. Scaled time would give only 0.02. Camera and ball are both at height 5, so y stays.
    EXPECT_NEAR(At().x, 0.025f * 0.02f * 20.0f * 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(At().y, 5.0f);
    EXPECT_NEAR(At().z, 0.0f, 1e-6f);
    EXPECT_GT(Vector3::Dot(camera->transform()->forward(), Vector3(1, 0, 0)), 0.999f);
}

TEST_F(ReplayCameraTest, NearTheGoalOnlyTurnsAndTheBoxHoldsIt) {
    FootballGoal* near = MakeGoal({0, 0, 10});
    // The second frame is the one that would drift, by 0.2 as in the test above, if the goal were
    // farther off.
    RunFrames(2, 0.02);
    EXPECT_EQ(At(), Vector3(0, 5, 0));   // 11.2 from the goal nearest the ball: turning only
    EXPECT_GT(Vector3::Dot(camera->transform()->forward(), Vector3(1, 0, 0)), 0.999f);
    near->transform()->SetPosition({0, 0, -60});
    // The goal is now about 60 away, so the camera drifts again. The full step would reach x =
    // 0.2, but the box ends at 0.1.
    maxObj->transform()->SetPosition({0.1f, 50, 100});
    RunFrames(1, 0.02);
    EXPECT_FLOAT_EQ(At().x, 0.1f);   // put back on the box face in the same frame
}

TEST_F(ReplayCameraTest, HitchesAndAMissingTargetChangeNothing) {
    MakeGoal({0, 0, -40});
    RunFrames(1, 0.02);
    // The ball is moved so that a skipped frame can be told from a normal one: the look point must
    // stay at the old x = 20.
    aim->transform()->SetPosition({40, 5, 0});
    RunFrames(1, 0.6);   // more than 0.5 s of real time: skipped
    EXPECT_EQ(At(), Vector3(0, 5, 0));
    EXPECT_EQ(camera->currentTargetPos, Vector3(20, 5, 0));
    camera->target = nullptr;
    RunFrames(3, 0.02);
    EXPECT_EQ(At(), Vector3(0, 5, 0));
    EXPECT_EQ(camera->currentTargetPos, Vector3(20, 5, 0));
}

TEST_F(ReplayCameraTest, NearestGoalIsTheFirstOfEquals) {
    EXPECT_EQ(ReplayCamera::getNearestGoal({0, 0, 0}), nullptr);
    FootballGoal* a = MakeGoal({0, 0, -10});
    FootballGoal* b = MakeGoal({0, 0, 10});
    MakeGoal({0, 0, 30});
    // Both a and b are 10 away, and the one created first wins. From z = 1 the distances are 11
    // and 9, so b is strictly nearer.
    EXPECT_EQ(ReplayCamera::getNearestGoal({0, 0, 0}), a);
    EXPECT_EQ(ReplayCamera::getNearestGoal({0, 0, 1}), b);
}

TEST_F(ReplayCameraTest, WithoutItsBoxItWarnsOnceAndDoesNotClamp) {
    // The corner is removed before the camera's first frame. Drift must go on without the box, and
    // four frames must give a single warning.
    engine::DestroyImmediate(GameObject::Find("MinObj_Replay"));
    MakeGoal({0, 0, -40});
    RunFrames(4, 0.02);
    EXPECT_GT(At().x, 0.0f);
    EXPECT_EQ(log.CountContaining("replay camera without its box"), 1);
}

// The face the shutter shows: mode, goal team (-1 no goal), viewer, scorer -> face.
struct FaceCase {
    GameSession::Mode mode;
    // Cast to FootballTeam for the goal's Team; a negative value makes the test pass a null goal
    // instead.
    int goalTeam;
    FootballTeam myTeam;
    FootballTeam byTeam;
    const char* face;
};

TEST_F(ReplayCameraTest, ShutterFaceForTheViewer) {
    using M = GameSession::Mode;
    using T = FootballTeam;
    // The fourth and sixth rows differ only in mode: the same viewer, goal and scorer give
    // blueHappy in Multiplayer and blueSad in MultiplayerCaptureTheField. The first two rows have
    // the same scorer but opposite moods, so there the goal's team decides. Viewers of team Green
    // or None get the faces without a colour.
    const FaceCase cases[] = {
        {M::Multiplayer, 1, T::Red, T::Blue, "redSad"},
        {M::Multiplayer, 2, T::Red, T::Blue, "redHappy"},
        {M::Multiplayer, 2, T::Blue, T::Red, "blueSad"},
        {M::Multiplayer, 1, T::Blue, T::Red, "blueHappy"},
        {M::MultiplayerCaptureTheField, 2, T::Blue, T::Blue, "blueHappy"},
        {M::MultiplayerCaptureTheField, 1, T::Blue, T::Red, "blueSad"},
        {M::Multiplayer, 0, T::Green, T::Red, "sad"},   // a goal of no team: by the scorer
        {M::Multiplayer, 0, T::Green, T::Green, "happy"},
        {M::Multiplayer, 1, T::None, T::Blue, "happy"},
        {M::Multiplayer, 2, T::None, T::Blue, "happy"},
        {M::Multiplayer, -1, T::Red, T::Red, "redHappy"},   // no goal: happy, logged
    };
    GameObject* holder = GameObject::Create("MAIN");
    auto* session = holder->AddComponent<GameSession>();
    FootballGoal* goal = MakeGoal({0, 0, 0});
    for (const auto& c : cases) {
        GameObject* root = GameObject::Create("Shutter");
        auto* shutter = root->AddComponent<ReplayShutterAnimationEvent>();
        // Pointers to the shutter's own fields, so one loop can fill them and another read them
        // back. The order must match names below, as both are indexed by the same i.
        engine::Ref<GameObject>* faces[] = {&shutter->sad,       &shutter->happy,    &shutter->redHappy,
                                            &shutter->redSad,    &shutter->blueHappy, &shutter->blueSad};
        const char* names[] = {"sad", "happy", "redHappy", "redSad", "blueHappy", "blueSad"};
        for (int i = 0; i < 6; ++i) *faces[i] = GameObject::Create(names[i]);
        session->mode = c.mode;
        // One goal object serves all rows. -1 is raised to 0 only to keep the cast in range, since
        // that row does not pass the goal.
        goal->Team = static_cast<FootballTeam>(std::max(c.goalTeam, 0));
        log.Clear();
        shutter->Init(session, c.goalTeam < 0 ? nullptr : goal, c.myTeam, c.byTeam);
        std::string shown;
        for (int i = 0; i < 6; ++i) {
            // Every active face is collected, so two faces at once would read "sad,happy" and fail
            // as surely as a wrong one.
            if ((*faces[i])->activeSelf()) shown += std::string(shown.empty() ? "" : ",") + names[i];
        }
        EXPECT_EQ(shown, c.face) << static_cast<int>(c.mode) << " " << c.goalTeam << " " << static_cast<int>(c.myTeam);
        EXPECT_EQ(log.Contains("goal is null ???"), c.goalTeam < 0);
        engine::DestroyImmediate(root);
    }
}

} // namespace
