// The online match's set-up on the in-process hub: the local ball before the team, the car
// once the room writes the team, both announced so late joiners make them too; the clock, the
// room's start keys, the team scores and the nitro kit.
#include <gtest/gtest.h>

#include "OnlineSessionFixture.h"
#include "car/vehicle/Airborne.h"
#include "car/vehicle/CarAnimations.h"
#include "car/vehicle/DriftBehaviour.h"
#include "car/vehicle/WheelieTime.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/animation/Animator.h"
#include "race_view/challenges/DetectDonut.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/PropertyTable.h"
#include "replay/GameSessionRoom.h"
#include "session/OnlineCarKit.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "support/LogCapture.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameManager.h"

namespace {

using platform::ActorRef;

// Adds the online mode component and the peer ann to the session fixture. Tests either call
// WithMaster or go through Game, Meet and Build themselves, in that order, because the session is
// built for a client that is already in its room.
class OnlineModeSetup : public OnlineSessionFixture {
protected:
    void TearDown() override {
        // Removes the preferences the tests write, so that no later test starts with nitro or
        // drift settings left by an earlier one.
        PlayerPrefsWrapper::DeleteKey("NOS");
        PlayerPrefsWrapper::DeleteKey("ConsumedNos");
        PlayerPrefsWrapper::DeleteKey("DriftBehaviour");
        OnlineSessionFixture::TearDown();
    }
    // ann (the master) and the game in one room; the session with its online set-up.
    void WithMaster(std::int32_t capacity = 4) {
        // The pointer stays good when more peers are added, since the fixture keeps each peer in
        // its own heap object. Ann is listed first in Meet, so she creates the room and becomes
        // its master.
        ann = &AddPeer("ann", "id-a");
        Game("me", "id-me");
        Meet({ann->client.get(), game.get()}, capacity);
        Build();
    }
    // BuildSession must come first: it sets the session pointer whose object receives the mode
    // component.
    void Build() {
        BuildSession();
        online = session->gameObject()->AddComponent<InitializeMultiplayerTimeTrialMode>();
        Step();
    }
    // Ann's client writes the property for the game's player. The game learns of it only through
    // later service steps, so callers must step before they check.
    void MasterGivesMeTeam(std::int32_t team) {
        (*ann)->SetPlayerProperties(game->LocalPlayer().actor, {{std::string("FootballTeam"), team}});
    }
    const PropertyTable& Room() { return game->RoomProperties(); }

    Peer* ann = nullptr;
    InitializeMultiplayerTimeTrialMode* online = nullptr;
};

TEST_F(OnlineModeSetup, TheBallComesFirstTheCarAfterTheTeamAndLateJoinersMakeBoth) {
    WithMaster();
    session->RunModeRoutine(session->setMultiplayerMode());
    // One second is 20 frames at the default 0.05, ample time for a car to appear if the set-up
    // did not wait for the team.
    StepSeconds(1.0);
    EXPECT_EQ(Heard(*ann, "InstantiateBallRpc"), 1);
    EXPECT_TRUE(session->myBall);
    EXPECT_FALSE(session->playerCar);   // no team yet: the car waits
    EXPECT_EQ(Heard(*ann, "InstantiateRpc"), 0);

    MasterGivesMeTeam(1);
    StepSeconds(1.0);
    ASSERT_TRUE(session->playerCar);
    ASSERT_TRUE(session->rigidPlayer);
    EXPECT_TRUE(session->rigidPlayer->IsMultiplayer());
    EXPECT_TRUE(session->rigidPlayer->IsPlayer());
    EXPECT_EQ(Heard(*ann, "InstantiateRpc"), 1);
    // Two seconds of frames have run by now, yet the clock reads the full 300.
    EXPECT_FLOAT_EQ(session->timeLeft, 300.0f);
    EXPECT_TRUE(session->airTime);
    EXPECT_TRUE(session->wheelieTime);

    // Cid joins after both calls went out. Hearing each exactly once shows that the room hands
    // them on to newcomers, without a second copy from the machines already there.
    Peer& late = AddPeer("cid", "id-c");
    late->JoinRoom("r");
    Step(5);
    EXPECT_EQ(Heard(late, "InstantiateBallRpc"), 1);
    EXPECT_EQ(Heard(late, "InstantiateRpc"), 1);
}

TEST_F(OnlineModeSetup, TheFirstMachineMarksTheRoomPlayingAndStartsOnceItsCarExists) {
    DebugLogCapture log;
    Game("me", "id-me");
    // Alone in the room, the game is its master, so writing the room's start keys falls to it.
    Meet({game.get()}, 4);
    Build();
    session->RunModeRoutine(session->setMultiplayerMode());
    Step(3);
    EXPECT_TRUE(PropertyOr<bool>(Room(), "gameIsPlaying", false));
    // The fallback differs from the expected value here and in the checks around it, so a key that
    // was never written fails the test instead of passing by default.
    EXPECT_EQ(PropertyOr<std::int32_t>(Room(), "extraTimeAdded", -1), 0);
    EXPECT_FALSE(PropertyOr<bool>(Room(), "sessionIsBlocked", true));
    EXPECT_TRUE(Room().Contains(std::string("sessionTime")));
    EXPECT_TRUE(PropertyOr<bool>(game->LocalPlayer().customProperties, "levelIsLoaded", false));
    EXPECT_FALSE(session->isMulti);   // no car yet
    NetworkLobby::SetMyTeam(1);   // the master writes its own team
    StepSeconds(2.0);
    EXPECT_TRUE(session->isMulti);
    // The set-up has already fixed the camera and started the match. Running the routine a second
    // time must end in the log message below.
    session->StartRoutine(session->fixCameraAndStart());
    EXPECT_TRUE(log.Has("alreadyFixedAndStarted"));
}

TEST_F(OnlineModeSetup, TheClockTakesTheRoomsGameTimeOnlyWhenTheRoomHasOne) {
    Game("me", "id-me");
    Meet({game.get()}, 4);
    Build();
    const struct {
        std::int32_t roomTime;
        // A room time of -1 means that the room has none, and the clock goes to 300; a room time
        // of 120 is taken as it is.
        float expect;
    } cases[] = {{-1, 300.0f}, {120, 120.0f}};
    for (const auto& c : cases) {
        session->room->GameTime = c.roomTime;
        // 5 matches neither expected value, so the clock can only be right if ResetTimer wrote it.
        session->timeLeft = 5.0f;
        online->ResetTimer();
        EXPECT_FLOAT_EQ(session->timeLeft, c.expect) << c.roomTime;
        EXPECT_FALSE(session->isGameOver);
    }
}

TEST_F(OnlineModeSetup, TheMasterCreatesTeamScoresOnlyWhenTheRoomHasNone) {
    Game("me", "id-me");
    Meet({game.get()}, 4);
    Build();
    online->StartMultiplayerMode();
    Step(2);
    EXPECT_EQ(PropertyOr<std::int32_t>(Room(), "BlueTeamScore", -1), 0);
    EXPECT_EQ(PropertyOr<std::int32_t>(Room(), "RedTeamScore", -1), 0);
    // Blue moves to 3 before the restart, so a second creation of the scores would show up as a 0.
    game->SetRoomProperties({{std::string("BlueTeamScore"), std::int32_t{3}}});
    Step(2);
    online->StartMultiplayerMode();   // a restart
    Step(2);
    EXPECT_EQ(PropertyOr<std::int32_t>(Room(), "BlueTeamScore", -1), 3);
    // The session's own room record must carry the kept score too, not just the room's property
    // table.
    EXPECT_EQ(session->room->BlueTeamScore, 3);
}

TEST_F(OnlineModeSetup, TheNitroKitNeedsNitroLeftAndATank) {
    Game("me", "id-me");
    Meet({game.get()}, 4);
    Build();
    // The kit template has an offset of its own, which lets the test see whether fitting keeps it.
    engine::Resources::RegisterTemplate("NOS_kit", [] {
        auto* kit = engine::GameObject::Create("NOS_kit");
        kit->transform()->SetLocalPosition({0.0f, 0.5f, -1.0f});
        return kit;
    });
    const struct {
        int nos, consumed;
        bool tank, fitted;
    } cases[] = {{3, 3, true, false}, {4, 3, true, true}, {4, 3, false, false}};
    for (const auto& c : cases) {
        PlayerPrefsWrapper::SetInt("NOS", c.nos);
        PlayerPrefsWrapper::SetInt("ConsumedNos", c.consumed);
        auto* car = engine::GameObject::Create("car");
        engine::Transform* tank = nullptr;
        if (c.tank) {
            auto* body = engine::GameObject::Create("body");
            body->transform()->SetParent(car->transform(), false);
            // The tank hangs under the body, not directly under the car, so the search has to go
            // deeper than the car's own children.
            tank = engine::GameObject::Create("nostank")->transform();
            tank->SetParent(body->transform(), false);
        }
        online_car::FitNitroKit(session, car);
        Step(3);
        // Exactly one child counts as fitted; a kit added twice would fail here. Without a tank
        // the test stops at the null pointer.
        const bool fitted = tank && tank->childCount() == 1;
        EXPECT_EQ(fitted, c.fitted) << c.nos << "/" << c.consumed;
        if (fitted) {
            // The kit keeps the template's offset, now measured from the tank; it is not moved to
            // the tank's origin.
            EXPECT_FLOAT_EQ(tank->GetChild(0)->localPosition().z, -1.0f);
        }
        // The car goes at once, so the next case does not run beside the old car and its tank.
        engine::DestroyImmediate(car);
    }
}

TEST_F(OnlineModeSetup, TheCarStartsItsAnimationsKeepsOneOfEachCounterAndDriftsOnlyWhenChosen) {
    Game("me", "id-me");
    Meet({game.get()}, 4);
    Build();
    const struct {
        const char* drift;   // the preference, or none
        std::size_t drifts;
    } cases[] = {{nullptr, 0}, {"false", 0}, {"true", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drift ? c.drift : "unset");
        // A null entry stands for an absent key, which has to be deleted because an earlier case
        // or test may have stored one.
        if (c.drift) PlayerPrefsWrapper::SetString("DriftBehaviour", c.drift);
        else PlayerPrefsWrapper::DeleteKey("DriftBehaviour");
        auto* car = engine::GameObject::Create("car");
        auto* body = engine::GameObject::Create("body");
        body->transform()->SetParent(car->transform(), false);
        auto* animations = body->AddComponent<CarAnimations>();
        // With the automatic start off, an open door can only be the work of AddCarCounters.
        animations->shouldStartOnAwake = false;
        animations->animator = body->AddComponent<engine::Animator>();
        auto* ownAirborne = car->AddComponent<Airborne>();   // the model's own is kept
        session->playerCar = car;
        online_car::AddCarCounters(session);
        EXPECT_TRUE(animations->animator->GetBool("openDoor"));
        // The car came with an Airborne, so the count must stay at one and the session must point
        // to that same component.
        EXPECT_EQ(car->GetComponents<Airborne>().size(), 1u);
        EXPECT_EQ(session->airTime.get(), ownAirborne);
        EXPECT_EQ(session->wheelieTime.get(), car->GetComponent<WheelieTime>());
        EXPECT_EQ(session->detectDonut.get(), car->GetComponent<DetectDonut>());
        // The comparison above would also hold for two null pointers; this makes sure that the
        // counter exists.
        EXPECT_TRUE(session->detectDonut);
        EXPECT_EQ(car->GetComponents<DriftBehaviour>().size(), c.drifts);
        // The session lets go of the car before it is destroyed, so it does not hold a dead object
        // while the next one is built.
        session->playerCar = nullptr;
        engine::DestroyImmediate(car);
    }
}

TEST_F(OnlineModeSetup, AFirstTimeWatcherSeesOneTipWhoseButtonStartsTheWatcherHudForGood) {
    // 0 marks a player who has not yet seen the watcher's tips; the tip's button must turn it into
    // 1.
    PlayerPrefsWrapper::SetInt("TutorialWatcherMulti", 0);
    ann = &AddPeer("ann", "id-a");
    Game("me", "id-me");
    // Set before Meet, so the player already enters the room as a watcher and the set-up finds the
    // property when it runs.
    game->LocalPlayer().customProperties.Set(std::string("watcher"), true);
    Meet({ann->client.get(), game.get()}, 4);
    Build();
    for (int i = 0; i < 3; ++i) {
        auto* tip = engine::GameObject::Create("TutorialWatcher" + std::to_string(i + 1));
        // The tips start hidden, so one that is active later was switched on by the set-up.
        tip->SetActive(false);
        online->spectatorTutorials.emplace_back(tip);
    }
    session->RunModeRoutine(session->setMultiplayerMode());
    Step(2);
    int shown = 0;
    // Which of the three tips appears is left open. The count proves there is only one, and
    // multiIndex then tells which.
    for (auto& tip : online->spectatorTutorials) shown += tip->activeSelf() ? 1 : 0;
    ASSERT_EQ(shown, 1);
    engine::GameObject* chosen = online->spectatorTutorials[static_cast<std::size_t>(online->multiIndex)].get();
    EXPECT_TRUE(chosen->activeSelf());
    session->gameObject()->SendMessage("StartMultiGame");   // the tip's button
    EXPECT_FALSE(chosen->activeSelf());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("TutorialWatcherMulti", 0), 1);
    PlayerPrefsWrapper::DeleteKey("TutorialWatcherMulti");
    // The flag is static and outlives the session, so it is put back for tests that expect a
    // normal player.
    GameManager::isWatcher = false;
}

// The HUD's likes card: the animation object and its sender label.
GUIManager* LikesHud() {
    // Wires only the parts that a like touches. The card starts hidden, so seeing it active later
    // means a like has opened it.
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<GUIManager>();
    hud->likesAnimation = engine::GameObject::Create("LikesAnimation");
    hud->likesAnimation->SetActive(false);
    hud->likeLabel = engine::GameObject::Create("LikeSender")->AddComponent<engine::UILabel>();
    return hud;
}

TEST_F(OnlineModeSetup, ALikeShowsTheSendersRoomNicknameForTwoSecondsAndAForgedNameIsLogged) {
    WithMaster();
    GUIManager* hud = LikesHud();
    Step();
    const struct {
        const char* nameArgument;
        bool forged;
    } cases[] = {{"ann", false}, {"the admin", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameArgument);
        // A new capture for each case keeps the first case's messages out of the second one's
        // checks.
        DebugLogCapture log;
        (*ann)->Call(ann->session, "IGotLike", platform::RoomClient::Target::Player,
                     {std::string(c.nameArgument), std::string("b")}, game->LocalPlayer().actor);
        Step(2);
        EXPECT_TRUE(log.Has("IGotLike  sender == " + std::string(c.nameArgument) + " bundle == b"));
        EXPECT_TRUE(hud->likesAnimation->activeSelf());
        EXPECT_EQ(hud->likeLabel->text(), "ann");
        EXPECT_EQ(log.HasPrefix("IGotLike: the name"), c.forged);
        // The two steps above took 0.04 s, so the card is checked at about 1.84 s, still inside
        // its two seconds, and again at about 2.24 s, when it must be gone.
        StepSeconds(1.8);
        EXPECT_TRUE(hud->likesAnimation->activeSelf());
        StepSeconds(0.4);
        EXPECT_FALSE(hud->likesAnimation->activeSelf());
    }
}

TEST_F(OnlineModeSetup, LikingACarCountsItAndTellsItsOwnerWithTheLocalName) {
    PlayerPrefsWrapper::SetString("playerName", "me");
    WithMaster();
    std::vector<std::string> heard;
    // Ann's client stands in for the owner's machine. The handler keeps the first argument only
    // when it exists and is a string, so a malformed call leaves the list empty.
    ann->session.On("IGotLike", {}, [&heard](const platform::CallInfo&, const platform::RoomArray& a) {
        if (const auto* name = a.empty() ? nullptr : a[0].Get<std::string>()) heard.push_back(*name);
    });
    auto* car = engine::GameObject::Create("annCar")->AddComponent<NetworkRigidbody>();
    // The owner record is looked up by ann's actor number, which ties the locally made car to the
    // client that should be told.
    car->owner = session->GetPlayer(ann->actor());
    ASSERT_TRUE(car->owner);
    car->owner->bundle.clear();
    online->Like(car);
    Step(3);
    // The count goes up on the local car, whereas the call goes to the owner. One entry in the
    // list shows that it was sent once.
    EXPECT_EQ(car->likes, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "me");
    PlayerPrefsWrapper::DeleteKey("playerName");
}

} // namespace
