// The goal marker over the ball, the wall hit effect, the team entrances and the party-ball
// spawn point offline and in a room.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SessionFixture.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "session/arena/ArenaMarkers.h"
#include "session/arena/BallSpawnPoint.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/GoalMarker.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

// Each test starts on the soccer pitch in a single-player AI session, with player 1 on Blue as the
// local player and a ball that session->myBall points to. ball and marker are plain pointers taken
// after two steps; they own nothing and are fetched again for each test.
class ArenaMarkers : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterSoccerArena();
        content::BuildSoccerPitch(false, false);
        content::BuildSoccerArenaGoals(false);
        content::BuildSoccerArenaExtras();
        AddPlayer(1, FootballTeam::Blue, "Ann");
        session->SetMyPlayer(1);
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = GameSession::Mode::SingleAI;
        Step(2);
        ball = session->myBall.get();
        marker = GoalMarker::instance.get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use ball and
        // marker without checking them again.
        ASSERT_TRUE(ball && marker);
    }
    // The target team and the current room client are static and would outlive the test. They are
    // reset here, before the base fixture tears down, so that a test that stopped early cannot
    // leave its values to the next one.
    void TearDown() override {
        GoalMarker::TargetTeam = FootballTeam::None;
        platform::RoomClient::SetGame(nullptr);
        SessionFixture::TearDown();
    }
    NetworkBall* ball = nullptr;
    GoalMarker* marker = nullptr;
};

TEST_F(ArenaMarkers, BluesMarkerHoversOverTheBallAndPointsAtTheRedGoal) {
    engine::GameObject* redArrow = marker->transform()->Find("Red")->gameObject();
    engine::GameObject* blueArrow = marker->transform()->Find("Blue")->gameObject();
    // Read before anything moves: the marker takes x and z from the ball but must keep this y
    // throughout.
    const float height = marker->transform()->position().y;
    marker->targetToFollow = ball->transform();
    // Without gravity the ball stays at (20, 2, 10) through the steps below. Body and transform
    // are both set so that they agree before the next step.
    ball->rigidbody->SetUseGravity(false);
    ball->rigidbody->SetPosition({20, 2, 10});
    ball->transform()->SetPosition({20, 2, 10});
    // None: nothing moves.
    Step();
    // The marker already has a target 20 and 10 units away, so staying at x 0 and z 0 shows that
    // team None holds it still.
    EXPECT_EQ(marker->transform()->position(), Vector3(0, height, 0));
    GoalMarker::TargetTeam = FootballTeam::Blue;
    // The static is written directly in this test, so Refresh is called after each write to bring
    // the arrows in line with it.
    marker->Refresh();
    EXPECT_TRUE(blueArrow->activeSelf());
    EXPECT_FALSE(redArrow->activeSelf());
    Step();
    const Vector3 at = marker->transform()->position();
    EXPECT_NEAR(at.x, 20.0f, 0.05f);
    EXPECT_NEAR(at.z, 10.0f, 0.05f);
    EXPECT_FLOAT_EQ(at.y, height);
    // The marker guides towards the goal to score in, so team Blue looks at the red goal.
    EXPECT_EQ(marker->targetToLookAt.get(), FootballGoal::RedGoal.get());
    const engine::Quaternion q = marker->transform()->rotation();
    // With x and z at zero the rotation is a pure turn about the vertical axis: the marker stays
    // upright however high or low the goal lies. The length check below confirms that it is still
    // a unit quaternion.
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.0f, 1e-5f);
    // The height difference is dropped before comparing, since the marker only turns sideways. A
    // dot product above 0.999 allows an error of about 2.5 degrees.
    const Vector3 towards = (FootballGoal::RedGoal->transform()->position() - at);
    const Vector3 flat = Vector3(towards.x, 0, towards.z).normalized();
    EXPECT_GT(Vector3::Dot(marker->transform()->forward(), flat), 0.999f);
    GoalMarker::TargetTeam = FootballTeam::None;
    marker->Refresh();
    EXPECT_FALSE(blueArrow->activeSelf());
}

// Runs SetPlayerTeam through a table with player 2 as the local player. The target follows the
// local player's new team in a normal match and becomes None in capture-the-field, while a change
// to another player leaves it as it was.
TEST_F(ArenaMarkers, TheLocalPlayersTeamChangeSetsTheBallArrow) {
    engine::GameObject* redArrow = marker->transform()->Find("Red")->gameObject();
    engine::GameObject* blueArrow = marker->transform()->Find("Blue")->gameObject();
    AddPlayer(2, FootballTeam::None, "Bo");
    AddPlayer(3, FootballTeam::None, "Cy");
    session->SetMyPlayer(2);
    using Mode = GameSession::Mode;
    struct Case {
        const char* name;
        Mode mode;
        bool replay;
        std::int32_t player;
        FootballTeam team, before, expected;
    };
    const Case cases[] = {
        {"local player in a match", Mode::Multiplayer, false, 2, FootballTeam::Blue, FootballTeam::None, FootballTeam::Blue},
        {"local player changes sides", Mode::Multiplayer, false, 2, FootballTeam::Red, FootballTeam::Blue, FootballTeam::Red},
        {"capture-the-field", Mode::MultiplayerCaptureTheField, false, 2, FootballTeam::Blue, FootballTeam::Red,
         FootballTeam::None},
        {"replay session", Mode::Multiplayer, true, 2, FootballTeam::Blue, FootballTeam::Red, FootballTeam::Red},
        {"another player", Mode::Multiplayer, false, 3, FootballTeam::Blue, FootballTeam::Red, FootballTeam::Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->mode = c.mode;
        session->IsReplay = c.replay;
        // The target is preset for each row, and Refresh shows its arrow before the team changes.
        // In the row for player 3 nothing should touch the arrows afterwards, so the red one must
        // already be on for the checks to hold.
        GoalMarker::TargetTeam = c.before;
        marker->Refresh();
        session->SetPlayerTeam(c.player, c.team);
        EXPECT_EQ(GoalMarker::TargetTeam, c.expected);
        // An expected None needs both arrows off, which these two comparisons cover without a
        // separate case.
        EXPECT_EQ(blueArrow->activeSelf(), c.expected == FootballTeam::Blue);
        EXPECT_EQ(redArrow->activeSelf(), c.expected == FootballTeam::Red);
    }
    session->IsReplay = false;
}

// Follows one effect from hit to expiry by calling the handlers with a hand-made collision, so no
// real contact with the wall is needed.
TEST_F(ArenaMarkers, OneWallEffectAtATime) {
    auto* wall = engine::GameObject::Find("SideWall")->GetComponent<HitWallEffect>();
    ASSERT_NE(wall, nullptr);
    engine::Collision hit;
    hit.collider = ball->collider.get();
    hit.gameObject = ball->gameObject();
    // One contact at (-60, 2, 0) with its normal along +x. The effect must appear at that point
    // with its up axis along the normal, so that it faces out from the wall.
    hit.contacts.push_back({Vector3(-60, 2, 0), Vector3(1, 0, 0)});
    static_cast<engine::Behaviour*>(wall)->OnHit(hit);
    ASSERT_TRUE(wall->effectObj);
    engine::GameObject* first = wall->effectObj.get();
    EXPECT_EQ(first->transform()->position(), Vector3(-60, 2, 0));
    EXPECT_GT(Vector3::Dot(first->transform()->up(), Vector3(1, 0, 0)), 0.999f);
    static_cast<engine::Behaviour*>(wall)->OnHitStay(hit);
    // Comparing pointers shows that continued contact keeps the running effect and does not
    // replace it with a new one.
    EXPECT_EQ(wall->effectObj.get(), first);
    // Runs 0.1 s past the period so that the timed removal has had its frame. effectObj then tests
    // false because its object is gone.
    RunGameSeconds(wall->Period + 0.1, 0.02);
    EXPECT_FALSE(wall->effectObj);
    // A hidden (ghost) ball shows nothing.
    ball->SetVisible(false);
    static_cast<engine::Behaviour*>(wall)->OnHit(hit);
    EXPECT_FALSE(wall->effectObj);
    wall->Effect = nullptr;
    // Without an effect template the call must end in a log line.
    wall->ShowEffect({0, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(log.Has("HitWallEffect: Effect is null"));
}

// A period of zero is the lower edge: the effect must be gone after a single frame.
TEST_F(ArenaMarkers, AWallEffectOfNoPeriodGoesAtOnce) {
    auto* wall = engine::GameObject::Find("SideWall")->GetComponent<HitWallEffect>();
    wall->Period = 0.0f;
    wall->ShowEffect({0, 5, 0}, {0, 1, 0});
    RunFrames(1);
    EXPECT_FALSE(wall->effectObj);
}

TEST_F(ArenaMarkers, AnEntranceNamesTheTeamACarTouches) {
    NetworkRigidbody* car = MakeCar(1, 7, true, {0, 0.5f, 0});
    auto* entrance = engine::GameObject::Find("RedEntrance")->GetComponent<FootballEntrance>();
    // A collider two levels below the car.
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetParent(car->transform(), false);
    engine::GameObject* part = engine::GameObject::Create("part");
    part->transform()->SetParent(body->transform(), false);
    auto* collider = part->AddComponent<engine::BoxCollider>();
    // The collider sits on part, under body, under the car, so the entrance has to search up
    // through the ancestors; looking at the direct parent alone would miss the car.
    static_cast<engine::Behaviour*>(entrance)->OnZoneEnter(collider);
    EXPECT_TRUE(log.Has("Car touched Red"));
    // Cleared so that the car's message cannot be mistaken for one caused by the ball, which
    // belongs to no car.
    log.Clear();
    static_cast<engine::Behaviour*>(entrance)->OnZoneEnter(ball->collider.get());
    EXPECT_FALSE(log.Contains("Car touched"));
}

// No room client is set here, so the spawn point makes and removes the ball locally.
TEST_F(ArenaMarkers, OfflineTheSpawnPointMakesAndDestroysALocalCopy) {
    auto* point = engine::FindObjectOfType<BallSpawnPoint>();
    ASSERT_NE(point, nullptr);
    point->destroyAfter = 2;
    point->Spawn();
    ASSERT_TRUE(point->created);
    EXPECT_EQ(point->created->transform()->position(), point->transform()->position());
    // The first copy is still alive, so this call only logs; the spawn point holds one ball at a
    // time.
    point->Spawn();
    EXPECT_TRUE(log.Has("PartyBall Already created."));
    RunGameSeconds(2.1, 0.02);
    EXPECT_FALSE(point->created);
    // Below -1: destroyed at once.
    point->destroyAfter = -2;
    point->Spawn();
    RunFrames(1);
    EXPECT_FALSE(point->created);
}

// Two clients share an in-process hub: one spawns and the other records what reaches it, so the
// checks cover what was really sent.
TEST_F(ArenaMarkers, InARoomTheSpawnIsNetworkedInGroupZero) {
    platform::RoomHub hub;
    platform::RoomClient me(hub.Connector()), peer(hub.Connector());
    for (auto* c : {&me, &peer}) c->ConnectToRegion("eu");
    // Each round services both clients in turn. Five rounds let an exchange that passes back and
    // forth finish before the next check.
    auto service = [&] { for (int i = 0; i < 5; ++i) { me.Service(); peer.Service(); } };
    service();
    me.CreateRoom("r", {});
    service();
    peer.JoinRoom("r");
    service();
    ASSERT_TRUE(peer.InRoom());
    // group starts at -1, so an expected 0 can only come from a create event that arrived.
    struct Seen { int created = 0, destroyed = 0; std::string templ; int group = -1; };
    Seen mine, theirs;
    // The handlers keep a reference to seen, so mine and theirs must exist for as long as the
    // clients are serviced.
    auto watch = [](platform::RoomClient& c, Seen& seen) {
        c.SetCreateHandlers(
            [&seen](std::int32_t, std::int32_t, const std::string& templ, std::uint8_t group, const platform::RoomArray&) {
                ++seen.created;
                seen.templ = templ;
                seen.group = group;
            },
            [&seen](std::int32_t, std::int32_t) { ++seen.destroyed; });
    };
    watch(me, mine);
    watch(peer, theirs);
    // Makes this client the game's current one before Spawn, which is what turns the spawn into a
    // networked one.
    platform::RoomClient::SetGame(&me);
    auto* point = engine::FindObjectOfType<BallSpawnPoint>();
    point->destroyAfter = 2;
    point->Spawn();
    service();
    EXPECT_EQ(theirs.created, 1);
    EXPECT_EQ(theirs.templ, "PartyBall");
    EXPECT_EQ(theirs.group, 0);
    point->Spawn();
    service();
    EXPECT_TRUE(log.Has("PartyBall Already created."));
    // Still one after the second Spawn: the refusal happens before anything is sent to the room.
    EXPECT_EQ(theirs.created, 1);
    RunGameSeconds(2.1, 0.02);
    service();
    // The spawning client's own destroy handler runs too, so each side counts one removal.
    EXPECT_EQ(mine.destroyed, 1);
    EXPECT_EQ(theirs.destroyed, 1);
    // me is a local variable, so the static pointer is cleared before it goes out of scope.
    platform::RoomClient::SetGame(nullptr);
}

} // namespace
