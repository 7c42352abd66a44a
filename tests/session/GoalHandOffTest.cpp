// The online goal hand-off and the replay skip on the room-service hub: the master's goal
// call reaches every client once and is recorded there, the scorer's counters follow two
// frames later as a buffered call, goal calls are taken only from the master, skips only
// from the scoring car's owner; pool shots go to the detecting machine's player.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "SessionFixture.h"
#include "content/ReplayContent.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "replay/ReplayGUI.h"
#include "replay/StateActions.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {

using platform::RoomArray;
using platform::RoomClient;
using platform::RoomValue;

// Carries goals and replay skips between clients of an in-process hub, with the real session on
// one client and bare recording views on the others. A goal starts as a TriggerGoal routine or a
// hand-built call, travels while frames pump the hub, and ends as a record in the session's
// actions plus a score call for the scorer. Online must run before any recording view is made, and
// a view hears only what arrives after it is registered, buffered calls included. The closing
// tests check the skip clock's arithmetic alone, with no session or hub.
class GoalHandOff : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterReplayContent();
        content::BuildSoccerArenaGoals(false);
        content::BuildReplayObjects();
        engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
        red = FootballGoal::RedGoal.get();
        red->disableGoalEffectAfter = 0.2f;
        ann = AddPlayer(1, FootballTeam::Red, "Ann");
        bob = AddPlayer(2, FootballTeam::Blue, "Bob");
        session->SetMyPlayer(1);
        MakeCar(1, 7, true, {0, 0.5f, 40});
        bobCar = MakeCar(2, 8, false, {0, 0.5f, -60});
        session->CreateBall(1, 0, true);
        session->mode = GameSession::Mode::Multiplayer;
        session->logicStarted = true;
    }
    // Order matters here: the recording views are unregistered while their clients still exist,
    // the shared client pointer is cleared before its client goes, and the clients are destroyed
    // before the hub they are connected to.
    void TearDown() override {
        for (auto& [client, view] : raw) client->UnregisterView(view.get());
        platform::RoomClient::SetGame(nullptr);
        late.reset();
        other.reset();
        master.reset();
        hub.reset();
        SessionFixture::TearDown();
    }
    // Master (actor 1) made the room, other (actor 2) joined; the session lives on `on`.
    void Online(bool onMaster, std::uint32_t clockStart = 1000) {
        platform::RoomHostOptions options;
        // The start value lets a test place the server clock just short of the point where a
        // signed 32-bit millisecond count turns negative.
        options.clockStartMs = clockStart;
        hub = std::make_unique<platform::RoomHub>(options);
        master = Connect();
        other = Connect();
        master->CreateRoom("r", {});
        Service();
        other->JoinRoom("r");
        Service();
        ASSERT_TRUE(master->IsMasterClient());
        platform::RoomClient* on = onMaster ? master.get() : other.get();
        platform::RoomClient::SetGame(on);
        auto* view = session->gameObject()->AddComponent<platform::NetworkView>();
        view->view.viewId = GameSession::kSessionViewId;
        view->view.group = GameSession::kSessionGroup;
        session->RegisterSessionCalls(view->view);
        sessionView = view;
        session->gameType = GameSession::GameType::Multiplayer;
        session->syncMyScoreCreated = true;   // only the goal's score call, not the 5 s sync
    }
    // Pumps only the new client, so that its connection is set up before the caller creates or
    // joins a room with it.
    std::unique_ptr<RoomClient> Connect() {
        auto c = std::make_unique<RoomClient>(hub->Connector());
        c->ConnectToRegion("eu");
        for (int i = 0; i < 3; ++i) c->Service();
        return c;
    }
    // A bare view 2 on a client, recording the calls it hears by name.
    platform::RoomView& Raw(RoomClient* client) {
        auto view = std::make_unique<platform::RoomView>();
        view->viewId = GameSession::kSessionViewId;
        for (const char* name : {"GotFootballGoal", "GotCaptureGoal", "SetPlayerScore", "skipReplayRPC"}) {
            view->On(name, {}, [this, client, name](const platform::CallInfo&, const RoomArray& args) {
                heard[{client, name}].push_back(args);
            });
        }
        client->RegisterView(view.get());
        raw.emplace_back(client, std::move(view));
        // The view itself lives on the heap, so this reference stays valid when the list grows
        // with later views.
        return *raw.back().second;
    }
    // The late client is null in most tests and is skipped until a test connects it.
    void Service() {
        for (int i = 0; i < 4; ++i) {
            for (RoomClient* c : {master.get(), other.get(), late.get()}) {
                if (c) c->Service();
            }
        }
    }
    // The network is pumped before each step, so a call sent during one frame is heard at the
    // start of the next, before the session moves on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Service();
            Step();
        }
    }
    // Follows the argument order of GotFootballGoal: defending team, scorer, server time, hit
    // time, extra time, pool shot, long goal. The team is fixed at 1, red, so a goal by player 2
    // is never an own goal.
    RoomArray Goal(std::int32_t by, float hit, bool pool = false) const {
        return {RoomValue(std::int32_t{1}), RoomValue(by), RoomValue(NetworkBall::NetworkMs()), RoomValue(hit),
                RoomValue(std::int32_t{0}), RoomValue(pool), RoomValue(false)};
    }
    // Looking up a call that was never heard creates an empty list, so tests can check for size 0
    // without a separate lookup.
    std::vector<RoomArray>& Heard(RoomClient* c, const std::string& name) { return heard[{c, name}]; }
    // Returns the latest match, or null when there is none. The cast is unchecked and relies on
    // type 25 being used by this record alone.
    std::shared_ptr<GotFootballGoalAction> Recorded() const {
        std::shared_ptr<GotFootballGoalAction> found;
        for (const auto& a : session->actions) {
            if (a->TypeId == 25) found = std::static_pointer_cast<GotFootballGoalAction>(a);
        }
        return found;
    }

    FootballGoal* red = nullptr;
    std::shared_ptr<GameSessionPlayer> ann, bob;
    NetworkRigidbody* bobCar = nullptr;
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<RoomClient> master, other, late;
    platform::NetworkView* sessionView = nullptr;
    std::vector<std::pair<RoomClient*, std::unique_ptr<platform::RoomView>>> raw;
    std::map<std::pair<RoomClient*, std::string>, std::vector<RoomArray>> heard;
};

TEST_F(GoalHandOff, TheMastersGoalOnceEverywhereThenTheBufferedScore) {
    Online(true);
    Raw(other.get());
    // Only the car is named; the scorer in the call, player 2, has to be found from car 8.
    session->StartRoutine(session->TriggerGoal(red, 8, 1.5f, false, true));
    // Six frames leave room for the goal call and for the score call that follows two frames after
    // it.
    Frames(6);
    EXPECT_EQ(TypeCount(25), 1);
    ASSERT_EQ(Heard(other.get(), "GotFootballGoal").size(), 1u);
    const RoomArray& goal = Heard(other.get(), "GotFootballGoal")[0];
    EXPECT_EQ(*goal[0].Get<std::int32_t>(), 1);
    EXPECT_EQ(*goal[1].Get<std::int32_t>(), 2);
    EXPECT_FLOAT_EQ(*goal[3].Get<float>(), 1.5f);
    EXPECT_TRUE(*goal[6].Get<bool>());
    ASSERT_EQ(Heard(other.get(), "SetPlayerScore").size(), 1u);
    const RoomArray& score = Heard(other.get(), "SetPlayerScore")[0];
    ASSERT_EQ(score.size(), 13u);
    EXPECT_EQ(*score[0].Get<std::int32_t>(), 2);
    EXPECT_EQ(*score[1].Get<std::int32_t>(), 1);   // GoalCount, after the goal applied
    EXPECT_EQ(*score[12].Get<std::int32_t>(), 1);  // LongGoalCount, last
    // A late joiner hears the score, not the goal.
    late = Connect();
    late->JoinRoom("r");
    // The view is registered before the next pump completes the join, so the buffered score finds
    // a listener when the room delivers it.
    Raw(late.get());
    Service();
    EXPECT_EQ(Heard(late.get(), "SetPlayerScore").size(), 1u);
    EXPECT_TRUE(Heard(late.get(), "GotFootballGoal").empty());
}

TEST_F(GoalHandOff, AClientTakesGoalsFromTheMasterOnly) {
    Online(false);
    platform::RoomView& fromMaster = Raw(master.get());
    // A third client is needed because the session sits on the second: this sender is neither the
    // master nor the receiver.
    late = Connect();
    late->JoinRoom("r");
    Service();
    platform::RoomView& fromLate = Raw(late.get());
    late->Call(fromLate, "GotFootballGoal", RoomClient::Target::All, Goal(2, 1.0f));
    Frames(2);
    EXPECT_EQ(TypeCount(25), 0);
    EXPECT_TRUE(log.Contains("GotFootballGoal on view") && log.Contains("refused: rule master"));
    // The same call from the master is accepted even with a hit time that is not a number; only
    // that value is replaced by 0, and the goal still counts for its scorer.
    master->Call(fromMaster, "GotFootballGoal", RoomClient::Target::All, Goal(2, std::nanf(""), true));
    Frames(2);
    ASSERT_EQ(TypeCount(25), 1);
    EXPECT_EQ(Recorded()->HitTime, 0.0f);
    EXPECT_TRUE(log.Contains("goal hit time is not finite, taken as 0"));
    EXPECT_EQ(bob->GoalCount, 1);
    EXPECT_EQ(ann->PoolShotCount, 0);   // this client's trigger did not see the bump
}

TEST_F(GoalHandOff, PoolShotsGoToTheDetectingMachinesPlayer) {
    session->gameType = GameSession::GameType::Single;
    // Bob is named as the scorer, yet the pool shot goes to Ann, because she is the player of the
    // machine that runs the session.
    session->GotFootballGoal(1, bob->id, 0, 1.0f, 0, true, false);
    EXPECT_EQ(ann->PoolShotCount, 1);
    // Ends whatever the offline goal started, so that the online half begins with no routine of
    // its own running.
    session->StopAllRoutines();
    Online(true);
    Raw(other.get());
    session->StartRoutine(session->TriggerGoal(red, 8, 1.0f, true, false));
    Frames(4);
    EXPECT_EQ(ann->PoolShotCount, 2);
    EXPECT_EQ(bob->PoolShotCount, 0);
}

TEST_F(GoalHandOff, CaptureGoalsAreGoldenInExtraTimeAndNeedAScorer) {
    Online(true);
    Raw(other.get());
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    session->room->extraTimeAdded = 1;
    // With no car there is no scorer, so no call may go out; the later count of one record
    // therefore belongs to the second trigger alone.
    session->StartRoutine(session->TriggerGoal(red, 99, 1.0f, false, false));   // no such car
    Frames(4);
    EXPECT_TRUE(Heard(other.get(), "GotCaptureGoal").empty());
    session->StartRoutine(session->TriggerGoal(red, 8, 1.0f, false, false));
    Frames(4);
    ASSERT_EQ(Heard(other.get(), "GotCaptureGoal").size(), 1u);
    // Argument 4 is the golden flag, which is true here because the room already has extra time
    // added.
    EXPECT_TRUE(*Heard(other.get(), "GotCaptureGoal")[0][4].Get<bool>());
    EXPECT_EQ(TypeCount(26), 1);
}

TEST_F(GoalHandOff, OnlyTheScoringCarsOwnerSkipsAcrossTheClocksSignChange) {
    Online(true, 2147483647u - 500u);
    // The right to skip follows the owner of the scoring car, so car 8 is handed to the other
    // client's actor.
    bobCar->photonOwner = other->LocalPlayer().actor;
    session->currentTime = 10.0f;
    auto sample = std::make_shared<BallStateAction>();
    sample->TimeStart = 30.0f;   // long enough that only a skip ends it
    session->actions.push_back(sample);
    engine::Ref<GameSession> replay = session->CreateReplaySession(5.0f, 40.0f);
    ASSERT_TRUE(replay);
    session->StartRoutine(session->PlayReplay(replay.get(), 5, 40, 9, 8));
    Frames(1);
    auto* panel = dynamic_cast<ReplayGUI*>(session->replayGui.get());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->skipButton->activeSelf());   // the owner is the other player
    // The clock passes 2147483647 with no skip asked: nothing ends.
    RunFrames(1, 0.3);
    Frames(20);
    ASSERT_TRUE(replay);
    // Confirms that the clock, started 500 ms short of the maximum, really has wrapped; without
    // this the test could pass without reaching the case it is for.
    EXPECT_LT(NetworkBall::NetworkMs(), 0);
    // The master's own skip is refused; the owner's counts.
    master->Call(sessionView->view, "skipReplayRPC", RoomClient::Target::All, {RoomValue(NetworkBall::NetworkMs())});
    Frames(2);
    EXPECT_TRUE(log.Contains("refused: rule the scoring car's owner"));
    EXPECT_EQ(panel->skipReplayTime, ReplayGUI::kNoSkip);
    platform::RoomView& fromOwner = Raw(other.get());
    other->Call(fromOwner, "skipReplayRPC", RoomClient::Target::All, {RoomValue(other->ServerTimestamp())});
    Service();
    const std::int32_t heardAt = NetworkBall::NetworkMs();
    // The subtraction is done unsigned, so it gives the true distance on either side of the wrap.
    // The 25 ms of slack covers the call's age and the small difference between the two clients'
    // clocks.
    EXPECT_NEAR(static_cast<double>(static_cast<std::uint32_t>(panel->skipReplayTime) - static_cast<std::uint32_t>(heardAt)),
                1000.0, 25.0);
    int frames = 0;
    // The reference turns false when the replay session is destroyed; the limit of 200 frames
    // keeps a skip that never comes due from looping forever.
    while (replay && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(replay);
    // One second is 50 frames of 0.02 s, and the margin allows three frames either way.
    EXPECT_NEAR(frames * 0.02, 1.0, 0.06);
    EXPECT_EQ(TypeCount(27), 1);
}

TEST(ReplaySkipClock, WrappingMomentsAndNoneAsked) {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // The largest value stands for no skip asked, so it is never due, not even when the clock
    // reads exactly that number.
    EXPECT_FALSE(ReplayGUI::SkipDue(max, max));
    EXPECT_FALSE(ReplayGUI::SkipDue(0, max));
    EXPECT_FALSE(ReplayGUI::SkipDue(max - 5, max));
    const std::int32_t asked = max - 500;
    // Asked and heard at the same moment gives the full second: the maximum minus 500, plus 1000,
    // wraps to the minimum plus 499.
    const std::int32_t at = ReplayGUI::SkipMomentFor(asked, asked);
    EXPECT_LT(at, 0);   // past the sign change
    EXPECT_FALSE(ReplayGUI::SkipDue(asked, at));
    EXPECT_FALSE(ReplayGUI::SkipDue(static_cast<std::int32_t>(static_cast<std::uint32_t>(asked) + 999u), at));
    // The moment itself counts as due: 999 ms after asking is too early, 1000 ms is enough.
    EXPECT_TRUE(ReplayGUI::SkipDue(static_cast<std::int32_t>(static_cast<std::uint32_t>(asked) + 1000u), at));
    struct Case {
        std::int32_t age;
        std::uint32_t delay;
    };
    // The delay is 1000 ms less the call's age, kept between 10 and 1000. An age of 300 leaves
    // 700, an age of 991 would leave 9 and is raised to 10, and a negative age waits the full
    // second.
    for (const Case c : {Case{0, 1000}, Case{300, 700}, Case{991, 10}, Case{5000, 10}, Case{-400, 1000}}) {
        const std::int32_t now = 123456;
        EXPECT_EQ(static_cast<std::uint32_t>(ReplayGUI::SkipMomentFor(now, now - c.age)) - 123456u, c.delay) << c.age;
    }
    // A moment that would read as "none" moves on by one ms.
    EXPECT_EQ(ReplayGUI::SkipMomentFor(max - 1000, max - 1000), std::numeric_limits<std::int32_t>::min());
}

// Each client estimates the server clock on its own: a call heard "before" it was sent (the
// receiver's clock behind) waits the whole second, as does one sent just now; across the wrap too.
TEST(ReplaySkipClock, TheAgeIsASignedWrappedDifference) {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t now, sent;
        std::uint32_t delay;
    };
    // In the fifth case the age across the wrap is 99 + 1 + 100 = 200 ms, which leaves 800. In the
    // sixth the call seems to come from 41 ms ahead, so it waits the full 1000. The last has the
    // largest positive age a signed difference can hold, which gives the 10 ms minimum.
    const Case cases[] = {
        {50000, 50040, 1000}, {50000, 50999, 1000}, {50000, 49800, 800},   {50000, 40000, 10},
        {min + 100, max - 99, 800},   // sent before the wrap, heard after it
        {max - 10, min + 30, 1000},   // the receiver behind, across the wrap
        {0, min + 1, 10},             // as old as the clock can tell
    };
    for (const Case& c : cases) {
        const auto moment = static_cast<std::uint32_t>(ReplayGUI::SkipMomentFor(c.now, c.sent));
        EXPECT_EQ(moment - static_cast<std::uint32_t>(c.now), c.delay) << c.now << " heard, sent " << c.sent;
    }
}

} // namespace
