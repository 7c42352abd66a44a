// The session on the room service with scripted peers: the score calls and their sender
// rule, the score sync, the online game over, and the computer drivers the master keeps and
// every machine mirrors.
#include <gtest/gtest.h>

#include <memory>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "car/input/CarControls.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "platform/RoomView.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "startup/AINamesConfig.h"
#include "startup/QualityManager.h"
#include "ui/Translations.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using platform::RoomArray;
using platform::RoomClient;
using platform::RoomValue;
using Target = RoomClient::Target;

// A peer's own copy of the session view: it hears and sends the session's calls.
struct Peer {
    std::unique_ptr<RoomClient> client;
    // Used by b and c only; a's calls go through the network view on the session's own object.
    platform::RoomView view;
    std::vector<RoomArray> setAIData, scores;
    int actor() const { return client->LocalPlayer().actor; }
};

// One row of a setAIData call. List turns rows into the parallel arrays that travel over the room.
struct Driver {
    std::string name, model;
    FootballTeam team;
    std::int32_t id;
};

// Three room clients share one in-process hub. Client a is made the game's client and so carries
// the GameSession, while b and c are bare peers whose views record the calls they hear and send
// calls by hand. Whoever creates the room is its master, so Open(a) tests the session as master
// and Open(b) tests it as a client. Frames and message delivery are both driven by the test, which
// makes the timing checks repeatable.
class DriversOnHub : public EngineFixture {
protected:
    std::unique_ptr<platform::RoomHub> hub;
    Peer a, b, c;   // a carries the session
    GameSession* session = nullptr;
    std::vector<std::string> savedNames;

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        QualityManager::SetMeasuredForTests(150);
        // Equal to the frame length used in Frames, so physics and frames advance in step.
        engine::Time::SetFixedDeltaTime(0.02f);
        // The name list is global, so it is kept for TearDown. Emptied, it leaves the drivers with
        // the plain name "AI" that the balance test expects.
        savedNames = AINamesConfig::AINames;
        AINamesConfig::AINames.clear();
        hub = std::make_unique<platform::RoomHub>();
        for (Peer* p : {&a, &b, &c}) {
            p->client = std::make_unique<RoomClient>(hub->Connector());
            p->client->ConnectToRegion("eu");
        }
        // The connections have to be serviced before a test can create a room.
        Pump();
    }
    void TearDown() override {
        // The order matters. The session's objects go while their client still exists, the game's
        // raw pointer to a's client is cleared before that client is destroyed, and the hub goes
        // after the clients connected to it.
        if (auto* main = engine::GameObject::Find("MAIN")) engine::DestroyImmediate(main);
        RoomClient::SetGame(nullptr);
        for (Peer* p : {&a, &b, &c}) p->client.reset();
        hub.reset();
        AINamesConfig::AINames = savedNames;
        QualityManager::ResetForTests();
        EngineFixture::TearDown();
    }
    // The room, created by `master`; every peer joins; then the session on a.
    void Open(Peer& master, PropertyTable props = {}) {
        platform::RoomOptions options;
        options.customRoomProperties = std::move(props);
        master.client->CreateRoom("r", options);
        // The room has to exist before the others can join it, hence one round of service between
        // creating and joining.
        Pump();
        for (Peer* p : {&a, &b, &c}) {
            if (p != &master) p->client->JoinRoom("r");
        }
        Pump();
        for (Peer* p : {&b, &c}) {
            // The same view id as the session's own view, so calls made by the session reach these
            // peers and calls made by them reach the session.
            p->view.viewId = 2;
            p->client->RegisterView(&p->view);
            p->view.On("setAIData", {}, [p](const platform::CallInfo&, const RoomArray& args) { p->setAIData.push_back(args); });
            p->view.On("SetPlayerScore", {}, [p](const platform::CallInfo&, const RoomArray& args) { p->scores.push_back(args); });
        }
        // Set before the session's objects are built, so the session finds itself in a's room from
        // its first frame.
        RoomClient::SetGame(a.client.get());
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::BuildTestArena();
        content::BuildSessionObjects();
        session = GameSession::Instance.get();
        session->gameType = GameSession::GameType::Multiplayer;
        session->mode = GameSession::Mode::Multiplayer;
        session->syncMyScoreCreated = true;   // the score sync runs only where a test starts it
        Frames(2);
    }
    void Pump() {
        for (Peer* p : {&a, &b, &c}) {
            if (p->client) p->client->Service();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Messages are delivered between frames, so what a frame sends is not seen by the
            // peers until that frame is over.
            RunFrames(1, 0.02);
            Pump();
        }
    }
    // The added half rounds to the nearest frame: 0.3 s is 15 frames even if the division comes
    // out a hair below 15.
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
    // A room player: the session recorded it from the room; its team is set as the team
    // choice would.
    std::shared_ptr<GameSessionPlayer> Human(int actor, FootballTeam team) {
        // Normally the player is already there. The score sync test removes a's player first, and
        // then this call brings it back, marked as local because the actor is a's.
        if (!session->GetPlayer(actor)) {
            auto p = std::make_shared<GameSessionPlayer>(actor == a.actor(), actor, "P" + std::to_string(actor));
            session->AddPlayers({p});
        }
        session->SetPlayerTeam(actor, team);
        return session->GetPlayer(actor);
    }
    void LocalCar() {
        // The id is built from the actor number, 1999 for actor 1, and the computer-car flag is
        // off, so Cars(true) does not count this car.
        session->CreateCar(a.actor(), a.actor() * 1000 + 999, true, "Dodge_Challenger", engine::Vector3(0, 0.5f, 0),
                           engine::Quaternion::identity(), false, "");
    }
    // The layout of a SetPlayerScore call: the player's id and then twelve counters, 13 values in
    // all. Here every counter has the same value.
    static RoomArray Counters(std::int32_t id, std::int32_t value) {
        RoomArray args{id};
        for (int i = 0; i < 12; ++i) args.emplace_back(std::int32_t{value});
        return args;
    }
    // The count is passed separately from the rows so that a test can send one that does not match
    // them. The seven arrays after it are read by position, so their order is part of the call.
    static RoomArray List(int owner, int count, const std::vector<Driver>& drivers) {
        RoomArray names, models, teams, ids, pos, rot, files;
        for (const Driver& d : drivers) {
            names.emplace_back(d.name);
            models.emplace_back(d.model);
            teams.emplace_back(static_cast<std::int32_t>(d.team));
            ids.emplace_back(d.id);
            pos.emplace_back(platform::RoomVector{static_cast<float>(d.id % 100), 0.5f, 10.0f});
            rot.emplace_back(platform::RoomRotation{});
            files.emplace_back(std::string());
        }
        // A caller who wants n usable drivers therefore passes n + 1 rows: {two[1], two[1]} with
        // count 1 describes one driver.
        if (!drivers.empty()) pos.pop_back();   // one short: only the shortest list's length is read
        return {platform::ActorRef{owner}, count, names, models, teams, ids, pos, rot, files};
    }
    std::vector<int> DriverIds() const {
        std::vector<int> ids;
        for (const auto& d : session->GetAIPlayers()) ids.push_back(d->id);
        return ids;
    }
    int Cars(bool ai) const {
        int n = 0;
        // Empty entries in the list are skipped. The whole condition before the question mark is
        // evaluated first, so each matching car adds one.
        for (const auto& car : session->cars) n += car && car->IsAI() == ai ? 1 : 0;
        return n;
    }
};

TEST_F(DriversOnHub, ScoreCallsFromTheMasterThePlayersMachineOrAllZeroAct) {
    Open(a);
    auto pb = Human(b.actor(), FootballTeam::Red);
    auto pc = Human(c.actor(), FootballTeam::Blue);
    // Starting above zero lets the cases show both a rise and a value that must not lower it.
    pb->GoalCount = 3;
    struct Case {
        Peer* sender;
        std::int32_t player;
        std::int32_t value;
        bool acts;
    };
    // The cases build on each other. Player b goes from 3 to 5, ignores the 9 and keeps 5 through
    // the zeros; player c goes from 0 to 4 and keeps 4 when 2 arrives.
    const Case cases[] = {
        {&b, b.actor(), 5, true},    // its own machine
        {&c, b.actor(), 9, false},   // a third machine: logged and dropped
        {&c, b.actor(), 0, true},    // a restart's zeros raise nothing
        {&a, c.actor(), 4, true},    // the master
        {&a, c.actor(), 2, true},    // lower values leave the counters
    };
    for (const Case& k : cases) {
        const std::size_t records = session->actions.size();
        log.Clear();
        if (k.sender == &a) {
            // Peer a has no registered view of its own, so its call has to leave through the
            // session's. Target::All includes the sender, which is how the call gets back to the
            // session on a.
            auto* view = session->gameObject()->GetComponent<platform::NetworkView>();
            a.client->Call(view->view, "SetPlayerScore", Target::All, Counters(k.player, k.value));
        } else {
            k.sender->client->Call(k.sender->view, "SetPlayerScore", Target::All, Counters(k.player, k.value));
        }
        Frames(3);
        // An accepted call is recorded even when it changes no counter, as with the zeros and the
        // lower value.
        EXPECT_EQ(session->actions.size(), records + (k.acts ? 1 : 0)) << k.value;
        EXPECT_EQ(log.CountContaining("room call SetPlayerScore on view 2 from actor"), k.acts ? 0 : 1) << k.value;
    }
    EXPECT_EQ(pb->GoalCount, 5);
    EXPECT_EQ(pb->LongGoalCount, 5);
    EXPECT_EQ(pc->GoalCount, 4);
    EXPECT_EQ(pc->WinCount, 4);
}

TEST_F(DriversOnHub, ScoreSyncWaitsForItsPlayerThenSendsEveryFiveSeconds) {
    Open(a);
    // Opening the room already recorded a's player; without it the sync has nobody to report.
    session->RemovePlayers(std::vector<std::int32_t>{a.actor()});
    // Open marked the sync as already created, so this is the one running copy and its clock
    // starts here.
    session->StartRoutine(session->syncMyScore());
    Seconds(2.5);
    EXPECT_TRUE(b.scores.empty());
    auto me = Human(a.actor(), FootballTeam::Red);
    me->GoalCount = 2;
    me->LongGoalCount = 7;
    Seconds(1.0);   // the next look finds it
    ASSERT_EQ(b.scores.size(), 1u);
    const RoomArray& first = b.scores[0];
    ASSERT_EQ(first.size(), 13u);
    EXPECT_EQ(*first[0].Get<std::int32_t>(), a.actor());
    // The second value is the goal count and the last is the long goal count; different numbers
    // show that the two are not swapped.
    EXPECT_EQ(*first[1].Get<std::int32_t>(), 2);
    EXPECT_EQ(*first[12].Get<std::int32_t>(), 7);
    Seconds(4.3);   // found at 3 s: the next at 8 s
    EXPECT_EQ(b.scores.size(), 1u);
    // This reaches 8.2 s, just past the second send.
    Seconds(0.4);
    EXPECT_EQ(b.scores.size(), 2u);
    // The clock now stands at 18.2 s, so the sends at 13 s and 18 s bring the total to four.
    Seconds(10.0);
    EXPECT_EQ(b.scores.size(), 4u);
}

TEST_F(DriversOnHub, OnlineGameOverPicksTheBestAddsTheScoreAndHoldsTheBall) {
    Open(a);
    auto me = Human(a.actor(), FootballTeam::Red);
    auto pb = Human(b.actor(), FootballTeam::Blue);
    session->player = me;
    me->GoalCount = 2;
    pb->GoalCount = 3;
    // The stored total grows by the local player's own 2 goals, from 10 to 12, not by the winner's
    // 3.
    PlayerPrefsWrapper::SetInt("ConeMultiCount", 10);
    session->CreateBall(a.actor(), 7, true);
    // The ball needs frames to come into being before myBall can be read.
    Frames(2);
    ASSERT_TRUE(session->myBall);
    session->showMultiGameOver();
    EXPECT_EQ(session->winnerPlayer, pb);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConeMultiCount"), 12);
    EXPECT_FALSE(session->myBall->visible);
    EXPECT_EQ(session->myBall->rigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(log.Contains("no lobby : be sure no car on scene..."));
}

// Every online game over posts the match's statistics to the statistics service.
TEST_F(DriversOnHub, AnOnlineGameOverPostsItsMatchStatistics) {
    LoopbackHttpServer stats;
    stats.On("/multistats/", LoopbackReply::Ok("OK", "text/plain"));
    // Sends the statistics to the local server for this test. The settings are global, so they are
    // reloaded at the end.
    ASSERT_TRUE(ConfigFile::LoadServerSettings(R"({"scheme": "http", "hosts": {"stats_server": ")" + stats.host() + R"("}})"));
    Open(a);
    session->player = Human(a.actor(), FootballTeam::Red);
    Human(b.actor(), FootballTeam::Blue);
    session->showMultiGameOver();
    // The post runs on its own time, so the test waits for its arrival; the frames after it let
    // the session take in the reply.
    ASSERT_TRUE(stats.WaitForCount("/multistats/", 1));
    Frames(2);
    const auto post = stats.RequestsTo("/multistats/").front();
    EXPECT_EQ(post.Field("server_name"), GameRoomService::CurrentRoomName());
    // All three peers in the room count, although only two of them were given a team here.
    EXPECT_EQ(post.Field("no_of_players"), "3");
    EXPECT_GE(std::stoi(post.Field("play_time")), 0);
    EXPECT_EQ(post.Field("control_type"), CarControls::GetControllerType());
    EXPECT_EQ(post.Field("language"), Translations::GetReadableName(Translations::CurrentLanguage()));
    EXPECT_TRUE(post.HasField("platform"));
    ConfigFile::ReloadServerSettings();
}

TEST_F(DriversOnHub, TheMasterFillsBothSidesAndRemovesTheSurplus) {
    Open(a);
    session->room->WithAI = true;
    session->maxTeamCount = 2;
    Human(a.actor(), FootballTeam::Red);
    Human(b.actor(), FootballTeam::Blue);
    LocalCar();
    // Stops just short of the first balance to show that the master does not fill the teams at
    // once.
    Seconds(2.9);
    EXPECT_TRUE(DriverIds().empty());
    Seconds(0.2);   // just over 3 s: the first balance
    ASSERT_EQ(session->redTeam.size(), 2u);
    ASSERT_EQ(session->blueTeam.size(), 2u);
    for (const auto& d : session->GetAIPlayers()) EXPECT_EQ(d->name, "AI");
    EXPECT_EQ(Cars(true), 0);   // the cars come 0.2 s later
    Seconds(0.3);
    EXPECT_EQ(Cars(true), 2);
    ASSERT_FALSE(b.setAIData.empty());
    // Peer b heard the list with both drivers, one for each side.
    EXPECT_EQ(*b.setAIData.back()[1].Get<std::int32_t>(), 2);

    // A second human on Red: Red's driver leaves within 3 s.
    const int redDriver = session->redTeam[1]->id;
    // Red now has two humans and a driver, one over the limit of two; Blue is still full and keeps
    // its driver.
    Human(c.actor(), FootballTeam::Red);
    Seconds(3.1);
    EXPECT_EQ(session->GetPlayer(redDriver), nullptr);
    EXPECT_EQ(session->redTeam.size(), 2u);
    EXPECT_EQ(session->blueTeam.size(), 2u);
    EXPECT_EQ(Cars(true), 1);

    // Capture-the-field keeps two a side whatever the team size.
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    // In the earlier mode a limit of three would call for one more driver on each side.
    session->maxTeamCount = 3;
    Seconds(3.1);
    EXPECT_EQ(session->redTeam.size(), 2u);
    EXPECT_EQ(session->blueTeam.size(), 2u);
}

TEST_F(DriversOnHub, RedSwitchedOffStaysShort) {
    PropertyTable props;
    // The switch is a property of the room, so it is handed to Open and is in place before the
    // session starts.
    props.Set("EnableRedTeamAI", false);
    Open(a, props);
    session->room->WithAI = true;
    session->maxTeamCount = 2;
    Human(a.actor(), FootballTeam::Red);
    LocalCar();
    Seconds(3.1);
    EXPECT_EQ(session->redTeam.size(), 1u);
    // Blue has no human here, so both of its places are filled by drivers, while Red keeps just
    // its human.
    EXPECT_EQ(session->blueTeam.size(), 2u);
}

TEST_F(DriversOnHub, TheWeakestDriversLeaveFirstAndAVanishedDriverGetsNoCar) {
    Open(a);
    // Ids and scores are deliberately not in step. Taking three removes 3005 and 3002 with no
    // goals and then 3009 with one, leaving 3001, which has the most goals but the lowest id.
    const std::int32_t ids[] = {3005, 3002, 3009, 3001};
    const int scores[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        auto d = std::make_shared<GameSessionPlayer>(false, ids[i], "D");
        d->isAI = true;
        d->team = FootballTeam::Blue;
        d->GoalCount = scores[i];
        session->AddPlayers({d});
    }
    // This player has no goals either. Three drivers still go, so none of the three removals was
    // spent on the human.
    Human(b.actor(), FootballTeam::Blue);   // humans are never taken
    session->destroyAI(session->blueTeam, 3);
    EXPECT_EQ(DriverIds(), (std::vector<int>{3001}));
    // Asking for none must not take the last driver.
    session->destroyAI(session->blueTeam, 0);
    EXPECT_EQ(DriverIds(), (std::vector<int>{3001}));

    // The player is added at once and the car only after a delay. Removing the player in between
    // leaves the routine to find its driver gone.
    session->StartRoutine(session->createAIRPC(a.client->LocalPlayer(), "Gone", "Dodge_Challenger", FootballTeam::Red, 4001,
                                               engine::Vector3(0, 0.5f, 30), engine::Quaternion::identity(), ""));
    ASSERT_NE(session->GetPlayer(4001), nullptr);
    session->RemovePlayers(std::vector<std::int32_t>{4001});
    // Longer than the 0.2 s a driver's car takes, so a car would be here by now if one were still
    // made.
    Seconds(0.5);
    EXPECT_EQ(session->FindCar(4001), nullptr);
}

TEST_F(DriversOnHub, AnEmptyListIsCountZeroWithOneElementArrays) {
    Open(a);
    session->room->WithAI = false;
    LocalCar();
    Seconds(3.1);
    // The list goes out even with computer drivers switched off, so clients are told that there
    // are none.
    ASSERT_EQ(b.setAIData.size(), 1u);
    const RoomArray& args = b.setAIData[0];
    ASSERT_EQ(args.size(), 9u);
    EXPECT_EQ(args[0].Get<platform::ActorRef>()->actor, a.actor());
    EXPECT_EQ(*args[1].Get<std::int32_t>(), 0);
    // Each of the seven arrays carries one filler element, so their length does not tell how many
    // drivers there are; a reader has to go by the count.
    for (std::size_t k = 2; k < 9; ++k) EXPECT_EQ(args[k].Get<RoomArray>()->size(), 1u) << k;
    EXPECT_EQ(*(*args[2].Get<RoomArray>())[0].Get<std::string>(), "");
    EXPECT_EQ((*args[7].Get<RoomArray>())[0], RoomValue(platform::RoomRotation{}));
}

TEST_F(DriversOnHub, AClientMirrorsOnlyTheMastersList) {
    Open(b);   // b is the master; the session's machine is a client
    const std::vector<Driver> two = {{"Ann", "Dodge_Challenger", FootballTeam::Red, 2001},
                                     {"Bo", "Dodge_Challenger", FootballTeam::Blue, 2002}};
    // Three rows give three names but only two positions, so the count of 3 is cut to 2.
    b.client->Call(b.view, "setAIData", Target::All, List(b.actor(), 3, {two[0], two[1], two[1]}));
    Seconds(1.0);
    // Count 3 over lists of which the shortest holds two: two drivers, logged.
    EXPECT_EQ(DriverIds(), (std::vector<int>{2001, 2002}));
    EXPECT_TRUE(log.Contains("setAIData count 3 but the lists hold 2"));
    EXPECT_EQ(Cars(true), 2);
    // The driver is credited to the master that sent it, not to the machine mirroring it.
    EXPECT_EQ(session->GetPlayer(2001)->realOwner.actor, b.actor());
    EXPECT_EQ(session->GetPlayer(2002)->team, FootballTeam::Blue);

    // A non-master's list changes nothing.
    log.Clear();
    // If it were obeyed, this empty list would remove both drivers, so their survival shows that
    // the sender is checked.
    c.client->Call(c.view, "setAIData", Target::All, List(c.actor(), 0, {}));
    Seconds(0.5);
    EXPECT_EQ(DriverIds().size(), 2u);
    EXPECT_TRUE(log.Contains("room call setAIData on view 2 from actor " + std::to_string(c.actor()) + " refused"));

    // An id missing from the master's list removes that driver; count 0 removes all.
    b.client->Call(b.view, "setAIData", Target::All, List(b.actor(), 1, {two[1], two[1]}));
    Seconds(0.5);
    EXPECT_EQ(DriverIds(), (std::vector<int>{2002}));
    EXPECT_EQ(Cars(true), 1);
    // With a proper count this list would replace driver 2002 with 2001; seeing 2002 unchanged
    // proves that the whole call was dropped.
    RoomArray malformed = List(b.actor(), 1, {two[0], two[0]});
    malformed[1] = RoomValue(std::string("1"));   // a count of another kind: the call is dropped
    b.client->Call(b.view, "setAIData", Target::All, malformed);
    Seconds(0.5);
    EXPECT_EQ(DriverIds(), (std::vector<int>{2002}));
    // A negative count acts like 0: the remaining driver goes, and its car with it.
    b.client->Call(b.view, "setAIData", Target::All, List(b.actor(), -4, {}));
    Seconds(0.5);
    EXPECT_TRUE(DriverIds().empty());
    EXPECT_EQ(Cars(true), 0);
}

} // namespace
