// The ball offline: claims by the player car, the hit test, saves, the speed and side
// labels, the bounce sounds and wind. Online, against a scripted peer on an in-process hub:
// ghosts, the six stream items, hit order across the clock's wrap, following the leading
// copy, rejected states, the master's claim, the high-delay banner and peer pushes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "SessionFixture.h"
#include "car/vehicle/CarVisuals.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/StateActions.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "session/arena/RPCBall.h"
#include "session/arena/SoccerBallBouncer.h"

namespace {

using engine::Vector3;
using platform::RoomArray;
using platform::RoomVector;

// Builds the pitch and goals around the session and clears the hit state that the balls share.
// That state is static, so a leading ball or hit time left by one test would decide the claims of
// the next.
class BallFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterSoccerArena();
        NetworkBall::Reset();
        NetworkBall::lastHitter = 0;
        NetworkBall::lastConnectionLostMessageTime = 0.0f;
        content::BuildSoccerPitch(false, false);
        content::BuildSoccerArenaGoals(false);
    }
    void TearDown() override {
        platform::RoomClient::SetGame(nullptr);
        NetworkBall::Reset();
        SessionFixture::TearDown();
    }
    // Body and transform are both moved, so a test reads the same place from either one, even
    // before the next physics step.
    static void Place(NetworkBall* ball, Vector3 at, Vector3 vel = Vector3::zero()) {
        ball->rigidbody->SetPosition(at);
        ball->transform()->SetPosition(at);
        ball->rigidbody->SetVelocity(vel);
    }
    // Searches from the newest action back, so the latest hit is found first. The cast relies on
    // TypeId 1 belonging to BallHitAction alone. The result is borrowed from the session's list
    // and is null when no hit was recorded.
    const BallHitAction* LastHit() const {
        for (auto it = session->actions.rbegin(); it != session->actions.rend(); ++it) {
            if ((*it)->TypeId == 1) return static_cast<const BallHitAction*>(it->get());
        }
        return nullptr;
    }
};

// One red player in free single play, with car 7 parked at z = -14 on the line through the middle
// of the pitch, so tests can drive it or roll the ball at it along z.
class OfflineBall : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        ann = AddPlayer(1, FootballTeam::Red, "Ann");
        session->SetMyPlayer(1);
        car = MakeCar(1, 7, true, {0, 0.5f, -14});
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = GameSession::Mode::SingleFree;
        ball = session->myBall.get();
        ASSERT_NE(ball, nullptr);
        Step(2);
    }
    std::shared_ptr<GameSessionPlayer> ann;
    NetworkRigidbody* car = nullptr;
    NetworkBall* ball = nullptr;
};

TEST_F(OfflineBall, ThePlayerCarDrivingIntoTheRestingBallClaimsIt) {
    Place(ball, {0, 2, 0});
    ASSERT_EQ(LastHit(), nullptr);
    for (int i = 0; i < 150 && !LastHit(); ++i) {
        // Set again before each step so that friction cannot slow the car. It has up to 14 m to
        // cover at 12 m/s, and the loop stops at the first recorded hit or after 150 steps.
        car->rigidbody()->SetVelocity({0, 0, 12});
        Step();
    }
    ASSERT_NE(LastHit(), nullptr);
    EXPECT_EQ(LastHit()->CarId, 7);
    EXPECT_EQ(NetworkBall::lastBallHitted.get(), ball);
    EXPECT_EQ(NetworkBall::myLastHitter, 7);
    // A hit sets the time to 4 when it had run out; the lower bound leaves room for the frames
    // since then.
    EXPECT_GT(ball->showSpeedFor, 3.5f);
}

TEST_F(OfflineBall, ABallRollingIntoAParkedCarClaimsNothing) {
    car->rigidbody()->SetVelocity(Vector3::zero());
    // The ball starts 6 m short of the middle and rolls at 15 m/s towards the car at z = -14. The
    // movement is all the ball's, so the touch is recorded as a hit without making this ball the
    // leading one.
    Place(ball, {0, 2, -6}, {0, 0, -15});
    for (int i = 0; i < 100 && !LastHit(); ++i) Step();
    ASSERT_NE(LastHit(), nullptr);   // recorded: the car touched the own ball
    EXPECT_EQ(LastHit()->CarId, 7);
    EXPECT_EQ(NetworkBall::lastBallHitted.get(), nullptr);
}

TEST(BallHitTest, FourConditionsAndNone) {
    struct Row { Vector3 v, u; bool hit; const char* why; };
    // The first vector is the velocity now and the second the one before. Going from 16 to 10
    // loses 6, which is over the limit of 5. The last row goes from 11 to 10 with a slight drift,
    // which is neither a stop, a turn nor a big enough loss.
    const Row rows[] = {
        {{0.05f, 0, 0}, {10, 0, 0}, true, "stopped now"},
        {{10, 0, 0}, {0, 0.05f, 0}, true, "resting before"},
        {{10, 0, 0}, {0, 0, 10}, true, "turned"},
        {{10, 0, 0}, {16, 0, 0}, true, "slowed by more than 5"},
        {{10, 0, 0}, {-10, 0, 0}, true, "reversed"},
        {{10, 0, 0}, {11, 0.5f, 0}, false, "straight on"},
    };
    for (const Row& row : rows) EXPECT_EQ(NetworkBall::IsProperHit(row.v, row.u), row.hit) << row.why;
}

TEST_F(OfflineBall, SavesTurnAShotAtTheOwnGoalAwayFromEveryGoal) {
    struct Row { FootballTeam team; Vector3 in, out; bool save; const char* why; };
    // Red's own goal lies towards negative z, where the ball is placed. A save needs a fast shot
    // at that goal and a fast ball leaving towards no goal: 20 passes on both sides, while 4 is
    // too slow on either. The same shot is no save for Blue.
    const Row rows[] = {
        {FootballTeam::Red, {0, 0, -20}, {20, 0, 0}, true, "in at own goal, out to the side"},
        {FootballTeam::Red, {0, 0, -20}, {1, 0, -20}, false, "out still into a goal"},
        {FootballTeam::Red, {0, 0, -4}, {20, 0, 0}, false, "slow shot"},
        {FootballTeam::Red, {0, 0, -20}, {4, 0, 0}, false, "slow clearance"},
        {FootballTeam::Blue, {0, 0, -20}, {20, 0, 0}, false, "not the own goal"},
    };
    int saves = 0;
    for (const Row& row : rows) {
        ann->team = row.team;
        Place(ball, {0, 2, -50}, row.out);
        // No step runs between here and the test, so the velocity before the touch has to be put
        // in by hand; the one after it is already on the body.
        ball->lastVel = row.in;
        ball->SaveTest();
        saves += row.save ? 1 : 0;
        // The count adds up over the rows, so it goes to 1 in the first and has to stay there.
        EXPECT_EQ(ann->SaveGoalCount, saves) << row.why;
    }
}

TEST_F(OfflineBall, TheSpeedLabelThenTheSideAtOnce) {
    Place(ball, {0, 2, 20}, {0, 0, 7.5f});
    // Without gravity the speed stays at 7.5, which the label shows cut down to 7 rather than
    // rounded up.
    ball->rigidbody->SetUseGravity(false);
    // Short enough to outlast one step but not three, so the test sees the speed first and then
    // the faces.
    ball->showSpeedFor = 0.03f;
    Step();
    EXPECT_EQ(ball->teamName1->text(), "7");
    Step(2);
    EXPECT_LT(ball->showSpeedFor, 0.0f);
    EXPECT_EQ(ball->teamName1->text(), ":(");
    EXPECT_EQ(ball->teamName2->text(), ":)");
    // Moving the ball to the other half has to swap the faces within a single step, with no speed
    // display in between.
    Place(ball, {0, 2, -20});
    Step();
    EXPECT_EQ(ball->teamName1->text(), ":)");
}

TEST(SoccerBallBouncerVolume, CarsLouderThanAnythingElse) {
    struct Row { bool car; float s; float volume; };
    // The rows fit speed / 20 with different limits. For a car 30 gives 1.5, cut to 1, and 10
    // gives 0.5. For anything else 1 gives 0.05, raised to 0.1, 4 gives 0.2, and 15 gives 0.75,
    // cut to 0.5.
    const Row rows[] = {{true, 30, 1.0f}, {true, 10, 0.5f}, {false, 1, 0.1f}, {false, 4, 0.2f}, {false, 15, 0.5f}};
    for (const Row& row : rows) EXPECT_FLOAT_EQ(SoccerBallBouncer::VolumeFor(row.car, row.s), row.volume) << row.s;
}

TEST_F(OfflineBall, WindComesOnAfterAHardCarHitAndGoesBelowForty) {
    auto* bouncer = ball->GetComponent<SoccerBallBouncer>();
    ASSERT_NE(bouncer, nullptr);
    EXPECT_FALSE(ball->Wind->activeSelf());
    if (!car->GetComponent<CarVisuals>()) car->gameObject()->AddComponent<CarVisuals>();
    engine::Collision hit;
    hit.collider = car->GetComponentInChildren<engine::Collider>();
    hit.gameObject = car->gameObject();
    hit.contacts.push_back({});
    ball->rigidbody->SetUseGravity(false);
    // The slower hit has to come first: 35 must leave the wind off, and once 45 has turned it on
    // the check for off would no longer hold.
    for (float s : {35.0f, 45.0f}) {
        const int before = bouncer->audioIndex;
        hit.relativeVelocity = {0, 0, s};
        // The call goes through the base class and is dispatched to the bouncer's own handler, so
        // no real collision has to be staged.
        static_cast<engine::Behaviour*>(bouncer)->OnHit(hit);
        EXPECT_EQ(ball->Wind->activeSelf(), s > 40.0f) << s;
        // The index alternates between 0 and 1 with each hit.
        EXPECT_EQ(bouncer->audioIndex, (before + 1) % 2) << "two clips in order";
    }
    // The last hit was at 45, which is past the speed of full volume for a car.
    EXPECT_FLOAT_EQ(bouncer->audio->volume, 1.0f);
    // 41 and 39 lie on either side of the limit of 40. Gravity is still off, so the speed is the
    // one given here when the step checks it.
    Place(ball, {0, 10, 0}, {0, 0, 41});
    Step();
    EXPECT_TRUE(ball->Wind->activeSelf());
    Place(ball, {0, 10, 0}, {0, 0, 39});
    Step();
    EXPECT_FALSE(ball->Wind->activeSelf());
    EXPECT_FALSE(bouncer->enableWind);
    // In a full replay the recorded samples set the wind, so the bouncer has to switch itself off
    // in the next step.
    GameManager::IsFullReplay = true;
    Step();
    EXPECT_FALSE(bouncer->enabled());
}

// ---- online

class OnlineBall : public BallFixture {
protected:
    // Two clients share one in-process hub and one hand-driven clock. The peer creates the room
    // and is therefore its master; the local client joins afterwards. Each request is followed by
    // a Pump, because the next one depends on its answer having arrived.
    void SetUp() override {
        BallFixture::SetUp();
        platform::RoomHostOptions options;
        options.clockStartMs = kClockStart;
        hub = std::make_unique<platform::RoomHub>(options, [this] { return net; });
        peer = std::make_unique<platform::RoomClient>(hub->Connector(), [this] { return net; });
        me = std::make_unique<platform::RoomClient>(hub->Connector(), [this] { return net; });
        peer->ConnectToRegion("eu");
        me->ConnectToRegion("eu");
        Pump();
        peer->CreateRoom("r", {});
        Pump();
        me->JoinRoom("r");
        Pump();
        ASSERT_TRUE(me->InRoom());
        // From here on the game talks through the local client. The peer has no game behind it and
        // sends just what a test scripts.
        platform::RoomClient::SetGame(me.get());
        meActor = me->LocalPlayer().actor;
        peerActor = peer->LocalPlayer().actor;
        ann = AddPlayer(meActor, FootballTeam::Red, "Ann");
        bob = AddPlayer(peerActor, FootballTeam::Blue, "Bob");
        session->SetMyPlayer(meActor);
        session->gameType = GameSession::GameType::Multiplayer;
        session->mode = GameSession::Mode::Multiplayer;
        // View ids are the actor number times 1000 plus an index, so the two balls cannot share an
        // id and each one's owner can be read from it.
        session->CreateBall(meActor, meActor * 1000 + 1, true);
        session->CreateBall(peerActor, peerActor * 1000 + 1, false);
        own = session->FindBall(meActor * 1000 + 1);
        ghost = session->FindBall(peerActor * 1000 + 1);
        ASSERT_TRUE(own && ghost);
        // Without gravity the ghost stays where a state or a test puts it, so position checks need
        // no allowance for falling.
        ghost->rigidbody->SetUseGravity(false);
        Step(2);
    }
    void TearDown() override {
        // The game's pointer goes before the client it points to, and both clients go before the
        // hub they are connected to.
        platform::RoomClient::SetGame(nullptr);
        me.reset();
        peer.reset();
        hub.reset();
        BallFixture::TearDown();
    }
    // Each frame moves the network clock by 50 ms and the game by 20 ms, so the default of 5
    // frames is 250 ms for the room. Both clients are serviced in each frame so that messages can
    // cross.
    void Pump(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            net += 0.05;
            peer->Service();
            me->Service();
            RunFrames(1, 0.02);
        }
    }
    // The order is the wire order: session time, position, velocity, time of the last hit, its
    // hitter, and the time of sending. The receiver checks kind and count, so a change here has to
    // match the ball's own writing.
    RoomArray Items(Vector3 p, Vector3 v, std::int32_t hit, std::int32_t hitter, std::int32_t sent) const {
        return {session->currentTime, RoomVector{p.x, p.y, p.z}, RoomVector{v.x, v.y, v.z}, hit, hitter, sent};
    }
    // Hands the state straight to the ghost as if the peer had sent it, without going through the
    // hub, so no network time passes between rows.
    void Feed(RoomArray items) {
        platform::RoomStream stream(std::move(items), peerActor);
        ghost->SerializeState(stream);
    }

    static constexpr std::uint32_t kClockStart = 0xFFFFFF00u;   // wraps to 0 after 256 ms
    double net = 0.0;
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> peer, me;
    std::int32_t meActor = 0, peerActor = 0;
    std::shared_ptr<GameSessionPlayer> ann, bob;
    NetworkBall* own = nullptr;
    NetworkBall* ghost = nullptr;
};

TEST_F(OnlineBall, APeersBallIsAGhostAndTheOwnBallSendsSixItems) {
    EXPECT_TRUE(own->IsOwned());
    EXPECT_FALSE(ghost->IsOwned());
    EXPECT_EQ(ghost->gameObject()->layer(), ghost->ghostLayer);
    RoomArray seen;
    platform::RoomView listener;
    // The listener takes the own ball's view id but is registered with the peer, so it receives
    // what the local client sends for that ball.
    listener.viewId = own->gameObject()->GetComponent<platform::NetworkView>()->view.viewId;
    listener.ownerActor = meActor;
    listener.Observe([&seen](platform::RoomStream& s) { if (s.IsReading()) seen = s.Items(); });
    peer->RegisterView(&listener);
    Place(own, {3, 2, 4}, {1, 0, 2});
    // Values that are easy to recognise, to show that items 3 and 4 carry the shared hit time and
    // hitter.
    NetworkBall::myLastHitBallTime = 77;
    NetworkBall::myLastHitter = 7;
    Pump(10);
    // Unregistered before the assertions, since a failing one returns at once and would leave the
    // peer with a pointer to a destroyed local.
    peer->UnregisterView(&listener);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NE(seen[0].Get<float>(), nullptr);
    ASSERT_NE(seen[1].Get<RoomVector>(), nullptr);
    EXPECT_NE(seen[2].Get<RoomVector>(), nullptr);
    EXPECT_EQ(*seen[3].Get<std::int32_t>(), 77);
    EXPECT_EQ(*seen[4].Get<std::int32_t>(), 7);
    EXPECT_NE(seen[5].Get<std::int32_t>(), nullptr);
    EXPECT_EQ(own->Delay, 0);
}

TEST_F(OnlineBall, AScriptedPeersLaterHitMakesItsCopyLead) {
    platform::RoomView script;
    // The same id as the ghost's, so the hub delivers the scripted states to the ghost on the
    // local side.
    script.viewId = peerActor * 1000 + 1;
    script.ownerActor = peerActor;
    script.Observe([this](platform::RoomStream& s) {
        if (!s.IsWriting()) return;
        // The hit time is the current stamp at each write, so it is later than any hit known here.
        // Car 8 does not exist in this session; the hit is still recorded under its number.
        for (auto& item : Items({5, 2, 5}, {0, 0, 3}, peer->ServerTimestamp(), 8, peer->ServerTimestamp())) s.SendNext(item);
    });
    peer->RegisterView(&script);
    Pump(10);
    peer->UnregisterView(&script);
    EXPECT_EQ(NetworkBall::lastBallHitted.get(), ghost);
    EXPECT_EQ(NetworkBall::lastHitter, 8);
    ASSERT_NE(LastHit(), nullptr);
    EXPECT_EQ(LastHit()->CarId, 8);
    // The scripted ball moves at 3 m/s, so the copy may be a little way from the position that was
    // sent.
    EXPECT_LT(Vector3::Distance(ghost->transform()->position(), {5, 2, 5}), 0.5f);
}

TEST_F(OnlineBall, HitOrderOnTheWrappingClock) {
    // The clock starts 256 ms before the wrap and SetUp pumps for about 750 ms, so it now stands a
    // few hundred ms past 0. The bounds make sure that the small stamps below lie in the past.
    const std::int32_t now = NetworkBall::NetworkMs();
    ASSERT_GT(now, 20);   // past the wrap to 0
    ASSERT_LT(now, 100000);
    struct Row { std::int32_t known; std::int32_t hit; bool later; const char* why; };
    // The rows fit a 32-bit difference that wraps and is read as signed. From 0xFFFFFFF0 to 10 it
    // is 26, so the hit is later although the number is smaller. From 100 to 0x80000010 it is
    // 0x7FFFFFAC, still positive.
    const Row rows[] = {
        {0, 0, false, "0 after Reset"},
        {100, 50, false, "an earlier hit"},
        {100, 100, false, "the same hit"},
        {100, static_cast<std::int32_t>(0x80000010u), true, "0x80000010 after 100 (taken as now)"},
        {static_cast<std::int32_t>(0xFFFFFFF0u), 10, true, "10 ms past the wrap"},
        {0, 5, true, "any hit after Reset"},
    };
    for (const Row& row : rows) {
        NetworkBall::Reset();
        // Set after Reset, which puts the known time back to 0 and also clears the leading ball,
        // so each row starts without a claim.
        NetworkBall::lastHitBallTime = row.known;
        const int before = TypeCount(1);
        Feed(Items({1, 2, 1}, Vector3::zero(), row.hit, 8, now));
        EXPECT_EQ(NetworkBall::lastBallHitted.get() == ghost, row.later) << row.why;
        EXPECT_EQ(TypeCount(1) - before, row.later ? 1 : 0) << row.why;
    }
    // A forged stamp far ahead counts as the local clock.
    NetworkBall::Reset();
    // 100000000 ms is nearly 28 hours. Stored as sent, it would make every honest hit in that time
    // count as earlier, so the time is cut to the local clock.
    Feed(Items({1, 2, 1}, Vector3::zero(), now + 100000000, 8, now));
    EXPECT_EQ(NetworkBall::lastHitBallTime, now);
    EXPECT_TRUE(NetworkBall::IsLaterHit(10, static_cast<std::int32_t>(0xFFFFFFF0u)));
    EXPECT_FALSE(NetworkBall::IsLaterHit(static_cast<std::int32_t>(0xFFFFFFF0u), 10));
}

TEST_F(OnlineBall, RejectedStatesLeaveTheCopyUntouched) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::int32_t now = NetworkBall::NetworkMs();
    // A distinct place and zero velocity, so that taking over even one part of a bad state would
    // show.
    Place(ghost, {0, 3, 0});
    struct Row { RoomArray items; const char* why; };
    // The first row is finite and well formed but outside the playable space, the next two are not
    // finite, and the last two have the wrong count or kind of items.
    const Row rows[] = {
        {Items({60.5f, 10, 0}, {1, 0, 0}, 0, 8, now), "inside the side wall"},
        {Items({nan, 2, 0}, {1, 0, 0}, 0, 8, now), "NaN position"},
        {Items({1, 2, 0}, {inf, 0, 0}, 0, 8, now), "infinite velocity"},
        {RoomArray{session->currentTime, RoomVector{1, 2, 0}, RoomVector{1, 0, 0}, 0, 8}, "a missing item"},
        {RoomArray{session->currentTime, std::string("x"), RoomVector{1, 0, 0}, 0, 8, now}, "an item of another kind"},
    };
    for (const Row& row : rows) {
        Feed(row.items);
        EXPECT_EQ(ghost->transform()->position(), Vector3(0, 3, 0)) << row.why;
        EXPECT_EQ(ghost->rigidbody->velocity(), Vector3::zero()) << row.why;
    }
    EXPECT_TRUE(log.Contains("malformed state"));
    // A good state right after the bad ones is taken, so a rejection does not shut the peer out.
    Feed(Items({1, 2, 0}, {1, 0, 0}, 0, 8, now));
    EXPECT_EQ(ghost->transform()->position(), Vector3(1, 2, 0));
}

TEST_F(OnlineBall, TheLocalBallFollowsTheLeadingCopy) {
    // The lead is set by hand, so the test checks the following alone and needs no hit from the
    // peer.
    NetworkBall::lastBallHitted = ghost;
    ghost->lastPhotonUpdateTime = 1e9f;   // not silent
    Place(own, {0, 2, 0});
    own->rigidbody->SetUseGravity(false);
    // Within 5: the velocity becomes the correction.
    Place(ghost, {3, 2, 0}, {1, 0, 0});
    Step();
    // The offset of about 3 plus the copy's own 1 makes about 4 m/s along x, which would close the
    // gap in roughly a second while keeping up with the copy.
    const Vector3 correction = (ghost->transform()->position() - own->rigidbody->position()) + Vector3(1, 0, 0);
    EXPECT_LT(Vector3::Distance(own->rigidbody->velocity(), correction), 0.1f);
    // Beyond 5: slerped towards it, with the copy's velocity.
    Place(own, {0, 2, 0});
    Place(ghost, {20, 2, 0}, {1, 0, 0});
    Step();
    // The ball has to move towards 20 in one step but must not jump there.
    EXPECT_GT(own->transform()->position().x, 0.1f);
    EXPECT_LT(own->transform()->position().x, 5.0f);
    EXPECT_LT(Vector3::Distance(own->rigidbody->velocity(), {1, 0, 0}), 0.1f);
    // A wall on the way: nothing moves, the blocked point is kept.
    auto* wall = engine::GameObject::Create("Block");
    wall->SetLayer(engine::LayerMask::NameToLayer("wall"));
    wall->transform()->SetPosition({10, 2, 0});
    // The wall is 1 thick and centred on x = 10, so its near face is at 9.5, where the blocked
    // point is expected. It reaches from y = -3 to 7 and so covers the path at height 2.
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 10, 10});
    Place(own, {0, 2, 0});
    Place(ghost, {20, 2, 0}, {1, 0, 0});
    Step();
    EXPECT_LT(std::fabs(own->transform()->position().x), 0.05f);
    EXPECT_NEAR(own->wallCollisionPoint.x, 9.5f, 0.1f);
}

TEST_F(OnlineBall, TheMasterClaimsAfterMoreThanASecondOfSilence) {
    // The peer created the room and is its master, so it has to hand the role over before the
    // local client may claim.
    ASSERT_TRUE(peer->SetMasterClient(meActor));
    Pump(3);
    ASSERT_TRUE(me->IsMasterClient());
    NetworkBall::lastBallHitted = ghost;
    // 0.9 s and then 1.1 s of silence lie on either side of the limit of one second, with enough
    // room for the time a step adds.
    ghost->lastPhotonUpdateTime = session->currentTime - 0.9f;
    Step();
    EXPECT_EQ(NetworkBall::lastBallHitted.get(), ghost);
    ghost->lastPhotonUpdateTime = session->currentTime - 1.1f;
    Step();
    EXPECT_EQ(NetworkBall::lastBallHitted.get(), own);
    // The claim also renews the own ball's update time, so the new leader does not count as silent
    // at once.
    EXPECT_NEAR(own->lastPhotonUpdateTime, session->currentTime, 0.05f);
}

TEST_F(OnlineBall, TheHighDelayBannerComesOncePer1200Seconds) {
    ASSERT_EQ(me->MasterActor(), peerActor);   // the ghost is the master's ball
    const std::int32_t now = NetworkBall::NetworkMs();
    struct Row { float clock; bool banner; };
    // The last banner time starts at 0 from SetUp. 1199 is one second short, 1200 is just enough
    // and becomes the new last time, and 1300 is only 100 s after that.
    const Row rows[] = {{0.0f, false}, {1199.0f, false}, {1200.0f, true}, {1300.0f, false}};
    float shown = 0.0f;
    for (const Row& row : rows) {
        session->currentTime = row.clock;
        // The stamp is 1300 ms old in each row, so the delay is always high and the session clock
        // alone decides about the banner.
        Feed(Items({1, 2, 1}, Vector3::zero(), 0, 8, now - 1300));
        EXPECT_GE(ghost->Delay, 1200);
        if (row.banner) shown = row.clock;
        EXPECT_FLOAT_EQ(NetworkBall::lastConnectionLostMessageTime, shown) << row.clock;
    }
    EXPECT_EQ(NetworkBall::masterBall.get(), ghost);
}

TEST_F(OnlineBall, PeerPushesAreTakenOnlyFiniteAndShort) {
    engine::GameObject* party = engine::Instantiate(engine::Resources::LoadTemplate("PartyBall"));
    party->transform()->SetPosition({0, 20, 0});
    auto* rpc = party->GetComponent<RPCBall>();
    auto* body = party->GetComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* view = party->GetComponent<platform::NetworkView>();
    // Index 5 keeps the id apart from the peer's ball at index 1, and the peer is made the owner
    // because it is the one that will push.
    view->view.viewId = peerActor * 1000 + 5;
    view->view.ownerActor = peerActor;
    RunFrames(1);
    platform::RoomView script;
    script.viewId = view->view.viewId;
    script.ownerActor = peerActor;
    // The peer has no ball object, so this bare view serves as its sending end for the call.
    peer->RegisterView(&script);
    peer->Call(script, "SendCollisionInfo", platform::RoomClient::Target::Others, {RoomVector{10, 0, 0}});
    Pump(3);
    // The push acts as an impulse: the change in velocity is 10 divided by the mass.
    EXPECT_NEAR(body->velocity().x, 10.0f / body->mass(), 1e-3f);
    const Vector3 before = body->velocity();
    // These calls skip the network and go straight to the receiver's check. A push that is not
    // finite and one of length 201 are both dropped, each with its own log line.
    rpc->SendCollisionInfo({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    rpc->SendCollisionInfo({201, 0, 0});
    Step();
    EXPECT_EQ(body->velocity(), before);
    EXPECT_EQ(log.CountContaining("push dropped"), 2);
    // A length of exactly 200 is still taken. It goes along y, where nothing has moved the body
    // yet, so the speed there comes from this push alone.
    rpc->SendCollisionInfo({0, 200, 0});
    Step();
    EXPECT_NEAR(body->velocity().y, 200.0f / body->mass(), 1e-3f);
    peer->UnregisterView(&script);
}

} // namespace
