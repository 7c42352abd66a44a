// The session initialisation of every mode, and the free-drive and time-trial set-ups.
#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "car/vehicle/CarControl.h"
#include "multiplayer/NetworkRigidbody.h"
#include "content/DrivingScene.h"
#include "content/SoccerArena.h"
#include "content/TestArena.h"
#include "engine/SceneManager.h"
#include "session/modes/InitializeFreeMode.h"
#include "profile/GameData.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "session/arena/TeamSelection.h"
#include "session/arena/BFGManager.h"
#include "social/ChatManager.h"

namespace {

using Mode = GameSession::Mode;
using Type = GameSession::GameType;

// Adds nothing to the driving fixture. Tests here either apply a SessionInitializeAction directly,
// to see its immediate effect, or build a mode and step until rigidPlayer exists, which marks the
// end of the car's creation.
class SinglePlayerSetup : public DrivingFixture {};

// One row of the initialisation table. The mode is a plain int so that the loop can count through
// the values and include 99, which has no name.
struct InitCase {
    int mode;
    Type type;
    bool watcher;
    bool fullReplay;
};

TEST_F(SinglePlayerSetup, InitialisationOfEveryModeLiveWatchingAndReplayed) {
    // One session serves all the cases, so whatever the loop checks has to be put back before each
    // of them.
    Build("none");
    Step();
    session->maxTeamCount = 2;
    session->twoVtwoTutorial = engine::GameObject::Create("twoVtwoTutorial");
    auto* teams = engine::GameObject::Create("TeamSelection")->AddComponent<TeamSelection>();
    std::vector<InitCase> cases;
    // Seven modes in three situations give 21 cases: live, watching and full replay. Modes 104 and
    // 105 are the multiplayer ones; watching and replaying are never combined.
    for (int mode = 99; mode <= 105; ++mode) {
        const Type type = mode >= 104 ? Type::Multiplayer : Type::Single;
        cases.push_back({mode, type, false, false});
        cases.push_back({mode, type, true, false});
        cases.push_back({mode, type, false, true});
    }
    for (const InitCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.watcher ? " watcher" : "") + (c.fullReplay ? " replay" : ""));
        GameManager::isWatcher = c.watcher;
        GameManager::IsFullReplay = c.fullReplay;
        // Each object starts in a known state, so that a result left by the previous case cannot
        // satisfy a check. The FPS anchor starts active because initialisation has to hide it.
        session->skipIntroButton->SetActive(false);
        session->startMultButton->SetActive(false);
        session->twoVtwoTutorial->SetActive(false);
        GUIManager::instance()->RestoreObject("Anchor - FPS")->SetActive(true);
        // A fresh manager is made for each case, to give initialisation something to keep or
        // remove.
        engine::GameObject::Create("Cannons")->AddComponent<BFGManager>();
        teams->session = nullptr;
        // Without this, an "unknown mode" line from case 99 or 100 would still be found in the
        // later cases.
        log.Clear();

        SessionInitializeAction init;
        init.Mode = static_cast<Mode>(c.mode);
        init.GameType = c.type;
        // The flag is the direction: true applies the action forwards, while the backward test
        // below passes false.
        init.Start(session, true);

        const bool known = c.mode >= 101;
        const std::string name = c.mode == 99 ? "99" : c.mode == 100 ? "None" : "";
        EXPECT_EQ(log.Has("unknown mode " + name), !known);
        // Only an unknown mode is held to having no routine; a known mode passes here with or
        // without one.
        EXPECT_EQ(static_cast<bool>(session->modeRoutine) && !known, false);
        EXPECT_FALSE(GUIManager::instance()->RestoreObject("Anchor - FPS")->activeSelf());
        EXPECT_EQ(teams->session.get(), session);
        EXPECT_EQ(GameData::Enable.load(), !(c.watcher || c.fullReplay));
        // Modes 101 to 103 offer the skip button to players and watchers alike, but not in a
        // replay. So 102 watched shows it, 102 replayed hides it, and 104 hides it in every
        // situation.
        EXPECT_EQ(session->skipIntroButton->activeSelf(), known && c.mode <= 103 && !c.fullReplay);
        // Both online set-ups hide it again for a player (no "watcher" property here).
        EXPECT_FALSE(session->startMultButton->activeSelf());
        // The manager survives in mode 102 alone, whether live, watched or replayed.
        EXPECT_EQ(static_cast<bool>(BFGManager::Instance), c.mode == 102);
        EXPECT_EQ(session->twoVtwoTutorial->activeSelf(), c.type == Type::Multiplayer && !c.fullReplay);
        EXPECT_EQ(session->mode, static_cast<Mode>(c.mode));
        // A surviving manager is removed here so that the next case starts with just the one it
        // creates.
        if (BFGManager::Instance) engine::DestroyImmediate(BFGManager::Instance->gameObject());
        // Set-up routines started by this case must not run on into the next, and the cleared
        // handle keeps the routine check above about its own case.
        session->StopAllRoutines();
        session->modeRoutine = {};
    }
}

TEST_F(SinglePlayerSetup, AFullReplayMakesItsPanelOnceThenRefreshesIt) {
    content::RegisterDrivingSceneContent();
    Build("none");
    Step();
    GameManager::IsFullReplay = true;
    SessionInitializeAction init;
    init.Mode = Mode::SingleFree;
    init.GameType = Type::Single;
    init.Start(session, true);
    ASSERT_TRUE(FullReplayGUI::Instance);
    EXPECT_EQ(FullReplayGUI::Instance->refreshes, 0);
    FullReplayGUI* panel = FullReplayGUI::Instance.get();
    // The panel already exists now, so the second start must reuse it: the same pointer, and a
    // refresh count going from 0 to 1.
    init.Start(session, true);
    EXPECT_EQ(FullReplayGUI::Instance.get(), panel);
    EXPECT_EQ(panel->refreshes, 1);
}

TEST_F(SinglePlayerSetup, BackwardResetsTheRoundAndTheCarKeepingItsLikes) {
    Build("free");
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
    // These values all differ from a reset state, so the checks can tell a reset from doing
    // nothing: the motor input must fall from 1 to 0 while the 4 likes stay.
    session->rigidPlayer->likes = 4;
    session->logicStarted = true;
    session->rigidPlayer->carControl->motorInput = 1.0f;
    SessionInitializeAction init;
    init.Start(session, false);
    EXPECT_FALSE(session->logicStarted);
    EXPECT_EQ(session->rigidPlayer->likes, 4);
    EXPECT_EQ(session->rigidPlayer->carControl->motorInput, 0.0f);
}

TEST_F(SinglePlayerSetup, FreeDriveMakesPlayerBallAndCarAtTheSpawnPoint) {
    PlayerPrefsWrapper::SetString("playerName", "Ana");
    // The paint is stored under the car's prefab name plus "_projector", and must come back as the
    // Customization of the recorded car.
    PlayerPrefsWrapper::SetString("Dodge_Challenger_projector", "stored-paint");
    Build("free");
    // Moving the point after Build still counts, because the car is only placed while the session
    // is being stepped.
    engine::GameObject::Find("carSpawnPoint")->transform()->SetPosition(engine::Vector3(7.0f, 0.5f, -3.0f));
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
    const std::vector<std::uint16_t> types = Types();
    const std::vector<std::uint16_t> head(types.begin(), types.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::uint16_t>{21, 14, 16, 4, 5}));
    ASSERT_TRUE(session->player);
    EXPECT_EQ(session->player->id, 0);
    EXPECT_TRUE(session->player->isLocal);
    EXPECT_EQ(session->player->team, FootballTeam::Green);
    EXPECT_EQ(session->player->name, "Ana");
    // Entry 4 is the action of type 5 at the end of the head checked above; the cast relies on
    // that order.
    auto it = std::next(session->actions.begin(), 4);
    auto& car = static_cast<CreateCarAction&>(**it);
    EXPECT_EQ(car.CarId, -1);
    EXPECT_EQ(car.PrefabName, "Dodge_Challenger");
    EXPECT_EQ(car.Customization, "stored-paint");
    EXPECT_EQ(car.Position, engine::Vector3(7.0f, 0.5f, -3.0f));
    EXPECT_TRUE(session->rigidPlayer->teleported);
    EXPECT_FALSE(ChatManager::enableChat);
    EXPECT_FALSE(ChatManager::showChat);
    EXPECT_EQ(session->mode, Mode::SingleFree);
    EXPECT_EQ(session->gameType, Type::Single);
    // A second local car gets the next id down.
    session->CreateCar(0, --session->LastCreatedCarId, true, "Dodge_Challenger", {}, {}, false, "");
    // The decrement happens before the call, so the new car itself gets -2. The field names the
    // latest id used: -1 for the first car, then -2.
    EXPECT_EQ(session->LastCreatedCarId, -2);
}

TEST_F(SinglePlayerSetup, DefaultsAndTheOriginWithoutASpawnPoint) {
    Build("time");
    // The point is removed before the first step, so the set-up finds none and has to fall back to
    // the origin.
    engine::DestroyImmediate(engine::GameObject::Find("carSpawnPoint"));
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
    // The trial records its ball before it chooses where the car goes.
    const std::vector<std::uint16_t> types = Types();
    const std::vector<std::uint16_t> head(types.begin(), types.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::uint16_t>{21, 14, 16, 4, 5}));
    EXPECT_EQ(session->player->name, "Player");
    auto& car = static_cast<CreateCarAction&>(**std::next(session->actions.begin(), 4));
    EXPECT_EQ(car.PrefabName, "Dodge_Challenger");
    EXPECT_EQ(car.Position, engine::Vector3::zero());
    EXPECT_EQ(session->mode, Mode::SingleBFG);
}

TEST_F(SinglePlayerSetup, TutorialsOnFirstVisitOnlyAndNeverInAFullReplay) {
    // The draw is the number the random source returns, and the key is the preference that marks
    // the tutorial as already seen.
    struct Case {
        const char* mode;
        const char* key;
        bool stored;
        std::uint32_t draw;
        const char* shown;   // nullptr: none
    };
    // Free drive picks between two tutorials by the draw, 0 giving TutorialFree1 and 1 giving
    // TutorialFree2. The time trial has a single one. A stored key suppresses it in both modes.
    const Case cases[] = {
        {"free", "TutorialFree", false, 1, "TutorialFree2"},
        {"free", "TutorialFree", false, 0, "TutorialFree1"},
        {"free", "TutorialFree", true, 0, nullptr},
        {"time", "TutorialEasy", false, 0, "TutorialEasy"},
        {"time", "TutorialEasy", true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.draw) + (c.stored ? " stored" : ""));
        // Every row needs a clean start, or the key written by one row would make the next look
        // like a repeat visit.
        TearDown();
        SetUp();
        // The preference and the draw must be in place before the session runs, as its set-up
        // consults both.
        if (c.stored) PlayerPrefsWrapper::SetInt(c.key, 1);
        random.otherwise = c.draw;
        Build(c.mode);
        ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
        Step();
        // The key ends as 1 in every row, either because it was stored beforehand or because
        // showing the tutorial wrote it.
        EXPECT_EQ(PlayerPrefsWrapper::GetInt(c.key), 1);
        if (c.shown) {
            ASSERT_TRUE(session->tutorialObject);
            EXPECT_EQ(session->tutorialObject->name(), c.shown);
            EXPECT_TRUE(session->tutorialObject->activeSelf());
        } else {
            EXPECT_FALSE(session->tutorialObject);
        }
    }
}

TEST_F(SinglePlayerSetup, NoOverlaysOrAFullReplayStoreNothing) {
    Build("none");
    Step();
    auto* free = session->gameObject()->GetComponent<InitializeFreeMode>();
    // The two conditions are tried one at a time: first a full replay with the overlays present,
    // then a normal session with an empty overlay list.
    GameManager::IsFullReplay = true;
    free->InitCameraFlyBy();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("TutorialFree"), 0);
    GameManager::IsFullReplay = false;
    free->freemodeTutorials.clear();
    free->InitCameraFlyBy();
    // With nothing shown, the key stays unset, so the first visit is not used up.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("TutorialFree"), 0);
    EXPECT_FALSE(session->tutorialObject);
}

TEST_F(SinglePlayerSetup, AReappliedInitialisationLeavesOneClockRunning) {
    Build("time");
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
    // A full replay scrubbed back and forth starts the trial's set-up again.
    SessionInitializeAction again;
    again.Mode = Mode::SingleBFG;
    again.GameType = Type::Single;
    // The first set-up has already run this far, so its routine and the new one could both end up
    // driving the clock.
    again.Start(session, true);
    Step();
    session->SessionStart();
    // The clock is measured only from the start of play, so the countdown does not eat into the
    // five seconds.
    ASSERT_TRUE(StepUntil([&] { return session->logicStarted; }, 400));
    RunGameSeconds(5.0, 0.02);
    int ticks = 0;
    for (const auto& a : session->actions) ticks += a->TypeId == 24 ? 1 : 0;
    // Five seconds give five ticks, or six if one falls at the edge of the interval. Two clocks
    // running together would give about ten.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 6);
    // The time left must agree with the log: after five ticks it is 25.
    EXPECT_EQ(session->timeLeft, 30.0f - static_cast<float>(ticks));
}

TEST_F(SinglePlayerSetup, TheSoccerArenaIsADrivingScene) {
    content::RegisterSoccerArena();
    // The mode is chosen before loading because the session takes it up as the scene starts.
    // LoadScene only queues the scene, and the next call carries the load out.
    GameManager::SetMode("free");
    engine::SceneManager::LoadScene("SoccerDrift");
    engine::SceneManager::ProcessPendingLoads();
    session = GameSession::Instance.get();
    ASSERT_TRUE(session);
    ASSERT_TRUE(StepUntil([&] { return session->rigidPlayer; }));
    EXPECT_EQ(session->mode, Mode::SingleFree);
    EXPECT_TRUE(engine::GameObject::Find("carSpawnPoint"));
    EXPECT_TRUE(engine::GameObject::Find("BlueGoal"));
}

TEST_F(SinglePlayerSetup, AnOnlineModeWithoutConnectionBecomesFreeDrive) {
    GameManager::SetMode("multiplayer");
    content::BuildTestArena();
    engine::GameObject* main = content::BuildDrivingSessionObject();
    // The object is assembled by hand because the mode has to be written while it is still
    // inactive; activating it starts the session, which then finds an online mode without a
    // connection.
    main->GetComponent<GameSession>()->mode = Mode::Multiplayer;
    main->SetActive(true);
    session = GameSession::Instance.get();
    Step();
    EXPECT_TRUE(log.Has("Change mode to single "));
    EXPECT_EQ(session->mode, Mode::SingleFree);
    EXPECT_EQ(session->gameType, Type::Single);
}

} // namespace
