// Game over, the results to the profile, and the restarts.
#include <gtest/gtest.h>

#include <memory>

#include "DrivingFixture.h"
#include "car/input/RelayGUIInput.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "platform/RoomView.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "session/arena/GoToFirstScene.h"
#include "session/arena/NetworkBall.h"
#include "ui/NoFuelMessage.h"
#include "ui/ProgressLoadingLevel.h"

namespace {

// Adds two helpers to the driving fixture: one puts a player straight into a team, the other
// counts the load requests for a scene, so a restart can be checked by the request it leaves.
class GameOverRestart : public DrivingFixture {
protected:
    // The team is set before AddPlayers, so the session can see it when it takes the player in.
    // The result is what the session finds under that id, not simply the object handed over.
    std::shared_ptr<GameSessionPlayer> Player(int id, FootballTeam team) {
        auto p = std::make_shared<GameSessionPlayer>(false, id, "P" + std::to_string(id));
        p->team = team;
        session->AddPlayers({p});
        return session->GetPlayer(id);
    }
    int Requests(const std::string& level) const {
        int n = 0;
        for (const auto& r : ProgressLoadingLevel::requests) n += r.levelName == level ? 1 : 0;
        return n;
    }
};

TEST_F(GameOverRestart, FillWinStateSetsEachPlayersOutcomeToOne) {
    struct Case {
        int blue, red;
        // draw, win, lose of a blue, a red and a teamless player
        int blueOutcome, redOutcome, noneOutcome;   // 0 draw, 1 win, 2 lose
    };
    for (const Case& c : {Case{2, 2, 0, 0, 0}, Case{3, 1, 1, 2, 2}, Case{0, 1, 2, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.blue) + ":" + std::to_string(c.red));
        // gtest has already run SetUp once, so each row tears that down first and builds a fresh
        // session; the last row's session is left for gtest's own TearDown.
        TearDown();
        SetUp();
        Build("none");
        Step();
        auto blue = Player(1, FootballTeam::Blue);
        auto red = Player(2, FootballTeam::Red);
        auto none = Player(3, FootballTeam::None);
        // Starting at 5 shows both effects: the counter of the outcome becomes 1, not 6, and the
        // other two stay 5. At 3:1 blue wins, while red and the teamless player lose; in these
        // rows a teamless player draws on a level score and loses otherwise.
        for (const auto& p : {blue, red, none}) p->WinCount = p->LoseCount = p->DrawCount = 5;
        session->room->BlueTeamScore = c.blue;
        session->room->RedTeamScore = c.red;
        session->FillWinState();
        const std::pair<GameSessionPlayer*, int> expected[] = {{blue.get(), c.blueOutcome}, {red.get(), c.redOutcome},
                                                               {none.get(), c.noneOutcome}};
        for (const auto& [p, outcome] : expected) {
            EXPECT_EQ(p->DrawCount, outcome == 0 ? 1 : 5) << p->name;
            EXPECT_EQ(p->WinCount, outcome == 1 ? 1 : 5) << p->name;
            EXPECT_EQ(p->LoseCount, outcome == 2 ? 1 : 5) << p->name;
        }
    }
}

TEST_F(GameOverRestart, RegisterStatsOncePerRoundAndNitroNeverAboveOwned) {
    Build("none");
    Step();
    PlayerPrefsWrapper::SetInt("NOS", 5);
    PlayerPrefsWrapper::SetInt("ConsumedNos", 4);
    auto* relay = session->gameObject()->GetComponent<RelayGUIInput>();
    // 4 consumed before plus 3 now makes 7, more than the 5 owned, so the stored count stops at 5.
    // 2 available minus 3 used stops at 0 instead of going negative.
    relay->availableNos = 2;
    relay->consumedNos = 3;
    session->mode = GameSession::Mode::SingleBFG;
    session->RegisterStats();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedNos"), 5);
    EXPECT_EQ(relay->availableNos, 0);
    EXPECT_EQ(relay->consumedNos, 0);
    EXPECT_TRUE(session->statsRegistered);
    EXPECT_EQ(log.CountExact("================== stat registered =================== "), 1u);
    // A new value in the relay shows whether the second call does anything: with statsRegistered
    // already set, the 1 must stay.
    relay->consumedNos = 1;
    session->RegisterStats();   // the exit after game over: already told
    EXPECT_EQ(relay->consumedNos, 1);
    EXPECT_EQ(log.CountExact("================== stat registered =================== "), 1u);

    // Free drive keeps the nitro counts yet still reports the round.
    session->statsRegistered = false;
    // The flag had to be cleared first, or the once-per-round guard alone could explain unchanged
    // counts and the mode would not be tested.
    session->mode = GameSession::Mode::SingleFree;
    session->RegisterStats();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedNos"), 5);
    EXPECT_EQ(relay->consumedNos, 1);
    EXPECT_TRUE(session->statsRegistered);
    // Nothing in a full replay.
    session->statsRegistered = false;
    GameManager::IsFullReplay = true;
    session->RegisterStats();
    EXPECT_FALSE(session->statsRegistered);
}

TEST_F(GameOverRestart, ResetLevelReloadsWithFuelAndAsksForFuelWithout) {
    Build("none");
    Step();
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // The list is static and may hold earlier loads, so it is emptied for the counts below to
    // start at 0.
    ProgressLoadingLevel::requests.clear();
    SetProfileFuel(3.0f);
    engine::Time::SetTimeScale(0.5f);
    session->ResetLevel();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Requests(scene), 1);

    SetProfileFuel(0.0f);
    session->ResetLevel();
    // Still 1, from the load made with fuel: without fuel no further load is requested and the
    // message appears instead.
    EXPECT_EQ(Requests(scene), 1);
    ASSERT_TRUE(engine::FindObjectOfType<NoFuelMessage>());
    auto* exit = engine::FindObjectOfType<GoToFirstScene>();
    ASSERT_TRUE(exit);
    // The method is reached through its name as a string, so renaming NoFuelOk needs a change here
    // that the compiler will not point out.
    session->gameObject()->SendMessage("NoFuelOk");
    EXPECT_EQ(exit->exits, 1);

    engine::DestroyImmediate(exit->gameObject());
    session->NoFuelOk();
    EXPECT_TRUE(log.Has("Not uble to find GoToFirstScene"));

    GameManager::IsFullReplay = true;
    session->ResetLevel();
    // Fuel is still 0 here, yet a full replay goes to GameManager's restart and requests no scene
    // load.
    EXPECT_EQ(GameManager::restartFullReplayCalls, 1);
    EXPECT_EQ(Requests(scene), 1);
}

TEST_F(GameOverRestart, ClearEmptiesTheSessionForAFullReplay) {
    Build("free");
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer && session->myBall; }));
    Player(7, FootballTeam::Red);
    Player(8, FootballTeam::Blue);
    ASSERT_FALSE(session->redTeam.empty());
    ASSERT_FALSE(session->blueTeam.empty());
    // Score and speed are moved away from 0 and 1, the values Clear restores, or their checks
    // could pass with nothing done.
    session->room->RedTeamScore = 2;
    session->speed = 0.2f;
    session->Clear();
    Step();
    EXPECT_TRUE(session->playerList.empty());
    EXPECT_TRUE(session->redTeam.empty());    // no player of the old session left in a team
    EXPECT_TRUE(session->blueTeam.empty());
    EXPECT_TRUE(session->cars.empty());
    EXPECT_FALSE(session->myBall);
    EXPECT_EQ(session->room->RedTeamScore, 0);
    EXPECT_EQ(session->speed, 1.0f);
}

TEST_F(GameOverRestart, ResetBallAndCarWithoutABallMovesNothing) {
    Build("free");
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer && session->myBall; }));
    engine::Transform* car = session->rigidPlayer->transform();
    car->SetPosition(engine::Vector3(30.0f, 0.5f, 30.0f));
    // The ball is destroyed at once, so the call below already finds none. The car was placed by
    // hand and must stay there: a missing ball has to stop the reset before the car is moved.
    engine::DestroyImmediate(session->myBall->gameObject());
    log.Clear();
    session->ResetBallAndCar();
    EXPECT_TRUE(log.Has("ball is null"));
    EXPECT_EQ(car->position(), engine::Vector3(30.0f, 0.5f, 30.0f));
}

TEST_F(GameOverRestart, ResetBallAndCarPutsTheBallOnTheCentre) {
    Build("free");
    ASSERT_TRUE(StepUntil([&] { return session->myBall; }));
    session->myBall->transform()->SetPosition(engine::Vector3(9.0f, 9.0f, 9.0f));
    session->myBall->SetVisible(false);
    session->ResetBallAndCar();
    EXPECT_EQ(session->myBall->transform()->position(), engine::GameObject::Find("centerSpawn")->transform()->position());
    EXPECT_TRUE(session->myBall->visible);
    EXPECT_EQ(session->myBall->teamName1->text(), "Go");
}

// Puts the session on client a, with a second client b in the same room on one hub. b holds a view
// with the session's view id, so the SetPlayerScore calls that reach the other player are gathered
// in scores.
class OnlineRestart : public GameOverRestart {
protected:
    std::unique_ptr<platform::RoomHub> hub;   // made after the engine: it reads the engine's clock
    std::unique_ptr<platform::RoomClient> a, b;
    platform::RoomView watch;   // the other player's view of the session
    std::vector<platform::RoomArray> scores;

    // Each request is serviced before the next depends on it: connect, then create the room, then
    // join it. Client a creates the room and so is its master, which the restart test needs.
    void SetUp() override {
        GameOverRestart::SetUp();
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
        platform::RoomClient::SetGame(a.get());
        watch.viewId = GameSession::kSessionViewId;
        watch.On("SetPlayerScore", {}, [this](const platform::CallInfo&, const platform::RoomArray& args) { scores.push_back(args); });
        b->RegisterView(&watch);
    }
    // The order matters: the view leaves b while b exists, SetGame lets go of a before a is
    // destroyed, the clients go before their hub, and the engine goes last because the hub reads
    // its clock.
    void TearDown() override {
        b->UnregisterView(&watch);
        platform::RoomClient::SetGame(nullptr);
        a.reset();
        b.reset();
        hub.reset();
        GameOverRestart::TearDown();
    }
    // The clients take turns for three rounds, since an answer to a message needs a later turn
    // than the message itself.
    void Service() {
        for (int i = 0; i < 3; ++i) {
            a->Service();
            b->Service();
        }
    }
};

TEST_F(OnlineRestart, ResetSameLevelAsMasterRestartsInPlace) {
    Build("none");
    Step();
    ASSERT_TRUE(a->IsMasterClient());
    // Records made at 40 s start away from 0, so the restart's move to 0 can be seen.
    session->currentTime = 40.0f;
    Player(1, FootballTeam::Red);
    Player(2, FootballTeam::Blue);
    session->CreateBall(1, 0, true);
    auto ball = session->actions.back();
    auto state = std::make_shared<CarStateAction>();
    // This record lies after the set-up records, and the restart has to drop it: its type is
    // missing from the expected list.
    state->TimeStart = 41.0f;
    state->TimeEnd = 41.2f;
    session->actions.push_back(state);
    session->currentTime = 50.0f;
    session->SetTime(100.0f);
    session->isGameOver = true;
    session->logicStarted = true;
    std::vector<float> lengths;
    for (const auto& action : session->actions) {
        // Lengths are taken before the restart, which moves the records in time, and only for the
        // kinds it keeps.
        if (action->TypeId == 14 || action->TypeId == 16 || action->TypeId == 4 || action->TypeId == 21)
            lengths.push_back(action->TimeEnd - action->TimeStart);
    }

    session->resetSameLevel();
    Service();

    const PropertyTable& props = a->RoomProperties();
    // The fallbacks here differ from the expected values, such as -1 against 0 or false against
    // true, so a property that was never written fails its check.
    EXPECT_EQ(PropertyOr(props, "BlueTeamScore", -1), 0);
    EXPECT_EQ(PropertyOr(props, "RedTeamScore", -1), 0);
    EXPECT_EQ(PropertyOr(props, "GameTime", -1), session->totalMultiplayerGameTime);
    EXPECT_TRUE(PropertyOr(props, "gameIsPlaying", false));
    EXPECT_EQ(PropertyOr(props, "extraTimeAdded", -1), 0);
    EXPECT_FALSE(PropertyOr(props, "sessionIsBlocked", true));
    EXPECT_NE(props.Find("sessionTime"), nullptr);
    EXPECT_EQ(PropertyOr(props, "goal0_lastCarId", 0), -1);
    EXPECT_TRUE(PropertyOr(a->LocalPlayer().customProperties, "levelIsLoaded", false));
    ASSERT_EQ(scores.size(), 2u);
    for (const auto& args : scores) {
        ASSERT_EQ(args.size(), 13u);
        // Argument 0 is the player's id, so the zero check starts at 1 and covers the other 12.
        for (std::size_t i = 1; i < args.size(); ++i) EXPECT_EQ(*args[i].Get<std::int32_t>(), 0);
    }
    EXPECT_EQ(*scores[0][0].Get<std::int32_t>(), 1);
    EXPECT_EQ(*scores[1][0].Get<std::int32_t>(), 2);
    EXPECT_FALSE(session->isGameOver);
    EXPECT_EQ(session->timeLeft, static_cast<float>(session->totalMultiplayerGameTime));
    EXPECT_EQ(session->currentTime, 0.0f);

    // Set-up records kept at 0 with their lengths, state and one-off records gone, a new start.
    std::vector<std::uint16_t> types;
    std::vector<float> kept;
    for (const auto& action : session->actions) {
        types.push_back(action->TypeId);
        // The check ends at the new start record. The ones before it must begin at 0, so their
        // TimeEnd equals their length and can be compared with lengths.
        if (action->TypeId == 22) break;
        EXPECT_EQ(action->TimeStart, 0.0f);
        kept.push_back(action->TimeEnd);
    }
    EXPECT_EQ(std::vector<std::uint16_t>(types.begin(), types.end()), (std::vector<std::uint16_t>{14, 16, 21, 14, 14, 4, 22}))
        << "the room's players and the own player, added when the session was made, come first";
    EXPECT_EQ(kept, lengths);
}

} // namespace
