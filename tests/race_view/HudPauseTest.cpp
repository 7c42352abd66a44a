// The HUD manager around pauses, goal replays, the watcher HUD and its per-second check.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/WatcherGui.h"
#include "engine/ui/UIAnchor.h"
#include "rankings/AdManager.h"
#include "support/AdvertStandIn.h"
#include "social/ChatView.h"

namespace {

class HudPause : public HudFixture {};

// The list ends up with five slots: FPS, Director, Speedometer, FPS again and an empty one. Four
// entries are saved: the controls, then FPS, Director and Speedometer, so index 1 is FPS (on) and
// index 3 is Speedometer (off).
TEST_F(HudPause, SaveKeepsFirstFlagsControlsFirstAndRestorePutsThemBack) {
    MakeHud({"Anchor - FPS", "Anchor - Director", "Speedometer"});
    engine::GameObject* fps = Top("Anchor - FPS");
    engine::GameObject* speedo = Top("Speedometer");
    // Off before the pause, so its saved flag is false and the resume must leave it off.
    speedo->SetActive(false);
    gui->restoreObjects.emplace_back(fps);       // listed twice: saved once
    gui->restoreObjects.emplace_back(nullptr);   // an empty slot
    gui->ShowHidePauseMenu(true);
    EXPECT_TRUE(log.Has(" obj is null check GUIManager"));
    ASSERT_EQ(gui->restoreObjectList.size(), 4u);
    // The controls are not in restoreObjects; the save adds them by itself, ahead of the listed
    // objects.
    EXPECT_EQ(gui->restoreObjectList[0].first.get(), CarControls::instance->gameObject());
    EXPECT_TRUE(gui->restoreObjectList[1].second);
    EXPECT_FALSE(gui->restoreObjectList[3].second);
    for (auto& entry : gui->restoreObjectList) EXPECT_FALSE(entry.first->activeSelf());
    EXPECT_TRUE(gui->pauseGame);

    gui->ShowHidePauseMenu(false);
    EXPECT_TRUE(fps->activeSelf());
    EXPECT_FALSE(speedo->activeSelf());
    EXPECT_TRUE(CarControls::instance->gameObject()->activeSelf());
    EXPECT_FALSE(gui->pauseGame);
}

// A save also switches off what it records. The second save therefore finds the anchors already
// off, and the restore puts back that state. Callers must pair each save with a restore.
TEST_F(HudPause, SecondSaveBeforeRestoreLeavesTheHudHidden) {
    MakeHud({"Anchor - FPS", "Anchor - Director"});
    gui->saveInGameGUI();
    gui->saveInGameGUI();
    gui->restoreInGameGUI();
    EXPECT_FALSE(Top("Anchor - FPS")->activeSelf());
    EXPECT_FALSE(Top("Anchor - Director")->activeSelf());
}

TEST_F(HudPause, AnObjectDestroyedWhilePausedIsSkipped) {
    MakeHud({"Anchor - FPS", "Anchor - Director"});
    gui->ShowHidePauseMenu(true);
    // Destroys an object that the saved list still refers to. The restore has to pass over that
    // entry and go on to the ones after it.
    engine::DestroyImmediate(Top("Anchor - FPS"));
    gui->ShowHidePauseMenu(false);
    EXPECT_TRUE(Top("Anchor - Director")->activeSelf());
}

TEST_F(HudPause, PauseHidesMenuChatAndRecordColliderResumeDestroysSettings) {
    MakeHud({"Anchor - FPS"});
    gui->leaderboardMenuObject = Under(hud, "Leaderboard");
    gui->hangoutChat = Under(hud, "Chat");
    gui->everyplaybutton = Under(hud, "EveryPlay Button");
    auto* collider = gui->everyplaybutton->AddComponent<engine::BoxCollider>();
    gui->teamButton = Under(hud, "Team");
    auto* team = Under(gui->teamButton.get(), "Label")->AddComponent<engine::UILabel>();
    // The test sets only teamButton. The manager finds the label below it by itself, which takes a
    // frame.
    RunFrames(1);
    ASSERT_EQ(gui->teamLabel.get(), team);

    // Drops what building the HUD has logged, so the exact counts below start at zero.
    log.Clear();
    gui->ShowHidePauseMenu(true);
    EXPECT_FALSE(gui->leaderboardMenuObject->activeSelf());
    EXPECT_FALSE(gui->hangoutChat->activeSelf());
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(team->color().r, 0.5f);   // offline the team cannot change
    EXPECT_EQ(log.CountExact("update controls...."), 1u);

    // The resume finds this object by name. The frame after it lets the destruction take effect
    // before the lookup, and the pointer must not be used afterwards.
    auto* settings = engine::GameObject::Create("SettingsRoot");
    gui->ShowHidePauseMenu(false);
    RunFrames(1);
    EXPECT_TRUE(gui->leaderboardMenuObject->activeSelf());
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(engine::GameObject::Find("SettingsRoot"));
    (void)settings;
    EXPECT_EQ(log.CountExact("update controls...."), 2u);

    // The count stays at 2, one from the pause and one from the resume, because a pause in a full
    // replay does not refresh the controls.
    GameManager::IsFullReplay = true;
    gui->ShowHidePauseMenu(true);
    EXPECT_EQ(log.CountExact("update controls...."), 2u) << "not in a full replay";
}

// The test calls the session and not the HUD manager. PauseGame works as a toggle, and the manager
// picks up the change in the next frame.
TEST_F(HudPause, TheRecordedPauseDrivesTheHud) {
    MakeHud({"Anchor - FPS"});
    RunFrames(1);
    session->PauseGame();
    RunFrames(1);
    EXPECT_TRUE(gui->pauseGame);
    EXPECT_FALSE(Top("Anchor - FPS")->activeSelf());
    session->PauseGame();
    RunFrames(1);
    EXPECT_FALSE(gui->pauseGame);
    EXPECT_TRUE(Top("Anchor - FPS")->activeSelf());
}

TEST_F(HudPause, FullReplayShowGuiAndTheWatcherHud) {
    GameManager::IsFullReplay = true;
    MakeHud({"Anchor - FPS", "Speedometer", "Camera Button"});
    EXPECT_FALSE(things->CarControlsObj);
    // There is no control set in this mode, so showGUI must cope with an empty CarControlsObj.
    gui->showGUI(true);
    EXPECT_FALSE(relay->enableControls());
    gui->directorButton = Under(hud, "Director");
    // The watcher's HUD is a selection: the speedometer stays, while the director and camera
    // buttons go.
    gui->showWatcherGUI(true);
    EXPECT_TRUE(log.Has("Show watcher gui True"));
    EXPECT_FALSE(gui->directorButton->activeSelf());
    EXPECT_FALSE(Top("Camera Button")->activeSelf());
    EXPECT_TRUE(Top("Speedometer")->activeSelf());
    EXPECT_TRUE(log.Contains("SpectatorGui"));   // the missing screen template is logged
    gui->showWatcherGUI(false);
    EXPECT_TRUE(log.Has("Show watcher gui False"));
    EXPECT_FALSE(Top("Speedometer")->activeSelf());
}

// Adds the objects a goal replay touches. Build is separate from SetUp so that a test can set the
// game type first and build again for another mode.
class HudReplay : public HudFixture {
protected:
    void Build() {
        MakeHud({"Anchor - Ranklabel", "Anchor - Ranklabel2", "Camera Button", "EveryPlay Button", "inboxButton"});
        auto* pauseParent = Under(hud, "Pause Anchor");
        // Listed as a child of its own anchor, because the replay hides the parent of the pause
        // button and the tests check that parent.
        gui->restoreObjects.emplace_back(Under(pauseParent, "pause"));
        // Made without a parent, so the watcher's camera is outside the HUD root and has to be
        // switched by itself.
        auto* watcher = Under(nullptr, "Watcher");
        watcherCamera = Under(watcher, "Cam")->AddComponent<engine::Camera>();
        watcher->AddComponent<WatcherGui>();
    }
    engine::Camera* watcherCamera = nullptr;
};

TEST_F(HudReplay, GoalReplayHidesAndRestoresByMode) {
    // Offline, the recording and inbox buttons stay visible during the replay. Online both are
    // hidden; the inbox returns at the end, but the recording button does not.
    for (bool online : {false, true}) {
        session->gameType = online ? GameSession::GameType::Multiplayer : GameSession::GameType::Single;
        Build();
        gui->OnReplayStarted();
        EXPECT_FALSE(CarControls::instance->gameObject()->activeSelf());
        EXPECT_FALSE(Top("Anchor - Ranklabel")->activeSelf());
        EXPECT_FALSE(Top("Camera Button")->activeSelf());
        EXPECT_FALSE(Top("pause")->transform()->parent()->gameObject()->activeSelf());
        EXPECT_FALSE(watcherCamera->enabled());
        EXPECT_EQ(Top("EveryPlay Button")->activeSelf(), !online);
        EXPECT_EQ(Top("inboxButton")->activeSelf(), !online);
        gui->OnReplayEnded();
        EXPECT_TRUE(Top("Anchor - Ranklabel2")->activeSelf());
        EXPECT_TRUE(Top("pause")->transform()->parent()->gameObject()->activeSelf());
        EXPECT_TRUE(watcherCamera->enabled());
        EXPECT_TRUE(Top("inboxButton")->activeSelf());
        EXPECT_EQ(Top("EveryPlay Button")->activeSelf(), !online) << "stays hidden online";
        EXPECT_TRUE(CarControls::instance->gameObject()->activeSelf());
        // The next pass needs new objects, since the hidden recording button would otherwise carry
        // over.
        engine::DestroyImmediate(hud);
    }
}

// The replay start hides the controls for a watcher too, but its end leaves them off, since a
// watcher does not drive.
TEST_F(HudReplay, ControlsComeBackForAPlayerOnly) {
    Build();
    GameManager::isWatcher = true;
    gui->spectatorChat = Under(hud, "SpectatorChat");
    gui->OnReplayStarted();
    EXPECT_FALSE(gui->spectatorChat->activeSelf());
    gui->OnReplayEnded();
    EXPECT_FALSE(CarControls::instance->gameObject()->activeSelf());
}

TEST_F(HudReplay, MatchHistoryButtonFollowsReplayPlaybackOnceASecond) {
    Build();
    gui->matchHistoryButton = Under(hud, "MatchHistory");
    session->isReplayPlaying = true;
    // At 0.9 s the check has not come round yet, so the button still shows. By 1.2 s it has run
    // once and hidden it.
    RunGameSeconds(0.9);
    EXPECT_TRUE(gui->matchHistoryButton->activeSelf());
    RunGameSeconds(0.3);
    EXPECT_FALSE(gui->matchHistoryButton->activeSelf());
    session->isReplayPlaying = false;
    session->SetEnabled(false);   // holds the time scale where the test puts it
    engine::Time::SetTimeScale(0.0f);
    // Three seconds would be enough for several checks, but the interval counts scaled time, which
    // stands still.
    RunSeconds(3.0);
    EXPECT_FALSE(gui->matchHistoryButton->activeSelf()) << "frozen at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    RunGameSeconds(1.2);
    EXPECT_TRUE(gui->matchHistoryButton->activeSelf());
}

TEST_F(HudPause, EscapeButtonsAdsAndChat) {
    MakeHud({"Anchor - FPS"});
    gui->OnEscape();   // no buttons: nothing
    struct Counter : engine::Behaviour {
        int clicks = 0;
        Counter() { RegisterMessage("OnClick", &Counter::Click); }
        void Click() { ++clicks; }
    };
    auto* pause = engine::GameObject::Create("Pause Button")->AddComponent<Counter>();
    auto* menu = engine::GameObject::Create("Main Menu Button")->AddComponent<Counter>();
    gui->OnEscape();
    // The pause state picks the target: Escape presses the pause button while driving and the main
    // menu button while paused, so each counter ends at 1.
    gui->pauseGame = true;
    gui->OnEscape();
    EXPECT_EQ(pause->clicks, 1);
    EXPECT_EQ(menu->clicks, 1);
    gui->pauseGame = false;
    // The two messages together add one press of the pause button, from 1 to 2.
    hud->SendMessage("ShowHideSettingMenu", engine::Value(std::string("hide")));
    hud->SendMessage("ShowHideSettingMenu", engine::Value(std::string("show")));
    EXPECT_EQ(pause->clicks, 2);

    auto* anchor = Under(hud, "Anchor - Top")->AddComponent<engine::UIAnchor>();
    gui->widgetsToMoveForAd.emplace_back(anchor);
    gui->OnAdOpen();
    EXPECT_FLOAT_EQ(anchor->relativeOffset.y, -0.1f);
    gui->OnAdClose();
    EXPECT_FLOAT_EQ(anchor->relativeOffset.y, 0.0f);
    StartAdverts();
    // The counter is static and may already hold videos from other tests, so the check compares
    // against the value before the call.
    const int ads = platform::RewardedVideo::shownVideos();
    gui->FreeNosAd();
    EXPECT_EQ(platform::RewardedVideo::shownVideos(), ads + 1);
    EXPECT_TRUE(AdManager::Instance->nosReward);
}

TEST_F(HudPause, InitChatWaitsForTheView) {
    MakeHud({"Anchor - FPS"});
    gui->StartRoutine("initChat", engine::Value(true));
    // With no view in the scene the routine keeps waiting. It sees the view made after 2.5 s
    // within the next 1.1 s.
    RunGameSeconds(2.5);
    auto* viewObject = engine::GameObject::Create("ChatView");
    auto* view = viewObject->AddComponent<ChatView>();
    view->bigChatCollider = viewObject->AddComponent<engine::BoxCollider>();
    view->GameChatLabel = Under(viewObject, "Game");
    view->GlobalChatLabel = Under(viewObject, "Global");
    view->GameChatLabel->SetActive(false);
    view->GlobalChatLabel->SetActive(false);
    // Creating the view changes nothing yet; its fields must be filled in before time runs on and
    // the routine uses them.
    EXPECT_TRUE(view->bigChatCollider->enabled());
    RunGameSeconds(1.1);
    EXPECT_FALSE(view->bigChatCollider->enabled());
    // Starting with true selects the game chat: its label comes on, the global one stays off and
    // the big chat's collider is disabled.
    EXPECT_TRUE(view->GameChatLabel->activeSelf());
    EXPECT_FALSE(view->GlobalChatLabel->activeSelf());
}

} // namespace
