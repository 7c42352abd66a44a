/*
 * Runs the single-player menu from a garage scene assembled in code, with taps standing in for the
 * player. The entry button opens a root page with the mode list beneath it; a mode tap leads to
 * the track list, and a track tap stores the scene name and queues its load. List items act in two
 * steps: a tap on an unselected item selects it, and a tap on the selected one acts. Progress is
 * read from the page stack, the stored preferences, the game mode and the recorded load requests.
 * Content must be registered before the scene is loaded, because the scene's builder creates the
 * pages' entry objects.
 */
#include <string>

#include "MenusFixture.h"
#include "content/DialogTemplates.h"
#include "content/MenuContent.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "garage/CameraRotate.h"
#include "menus/QuickRacePresets.h"
#include "menus/SinglePlayerButton.h"
#include "multiplayer/NetworkLobby.h"
#include "paint/ProjectorNGUI.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "support/AdvertStandIn.h"
#include "replay/GameManager.h"
#include "ui/GuiManager.h"
#include "ui/PageInfo.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/SinglePlayerGUI.h"

namespace {

class SinglePlayerMenuTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The requests and the mode are static and outlive a test, so both are put back before the
        // scene is built.
        ProgressLoadingLevel::requests.clear();
        GameManager::mode = GameSession::Mode::None;
        content::RegisterMenuContent();
        engine::SceneRegistry::Add("MainmenuGarage", [] {
            content::BuildSceneGuiManager();
            engine::GameObject::Create("camera")->AddComponent<CameraRotate>();
            content::BuildSinglePlayerEntry();
        });
        LoadNow("MainmenuGarage");
        // An empty tank makes a mode that needs fuel refuse its second tap, while free drive still
        // goes through.
        GameData::Current()->Fuel = 0;
        RunFrames(1);
    }
    void TearDown() override {
        GameData::ClearProfiles();
        MenusFixture::TearDown();
    }
    void OpenModes() {
        Tap(FindNamed("SinglePlayerButton"));
        // The page opens with a delay during which IsLoading is true; 0.3 s is long enough for it
        // to finish.
        RunSeconds(0.3);
    }
    static std::string Root() {
        auto top = GuiManager::peek_gui("single_player_gui");
        return top ? top->name : "";
    }
};

TEST_F(SinglePlayerMenuTest, TheEntryOpensTheModePageUnlessTheEditorEdits) {
    // The garage's editor, entered through its customise entry.
    auto* editorObject = engine::GameObject::Create("ProjectorNGUI");
    editorObject->AddComponent<ProjectorNGUI>()->CustomizeClicked();
    ASSERT_TRUE(ProjectorNGUI::EditMode());
    // In edit mode the tap must leave no trace: no page is pushed and gameType is not written.
    OpenModes();
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("gameType"));

    // Immediate destruction ends edit mode before the next line checks it; the second half of the
    // test depends on that.
    engine::DestroyImmediate(editorObject);
    ASSERT_FALSE(ProjectorNGUI::EditMode());
    StartAdverts();
    const int ads = platform::RewardedVideo::shownVideos();
    // Set to true so that the later false can only come from opening the page.
    NetworkLobby::FindingBestRegion = true;
    CameraRotate::instance->inputEnabled = true;   // the garage interface is shown
    // Tapped directly instead of through OpenModes, whose wait would run past the moment when
    // IsLoading is true.
    Tap(FindNamed("SinglePlayerButton"));
    EXPECT_TRUE(SinglePlayerGUI::IsLoading);
    RunSeconds(0.3);
    EXPECT_FALSE(SinglePlayerGUI::IsLoading);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameType"), "single player");
    // Two pages are open but the count is 1, since select_mode_gui hangs below the root as a
    // child.
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    auto screen = GuiManager::peek_gui("single_player_gui");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->parent.expired());
    ASSERT_EQ(screen->childs.size(), 1u);
    EXPECT_EQ(screen->childs[0]->name, "select_mode_gui");
    EXPECT_EQ(platform::RewardedVideo::shownVideos(), ads + 1);
    EXPECT_FALSE(NetworkLobby::FindingBestRegion);
    EXPECT_GT(CameraRotate::instance->DisableRotating, 999.0f);   // held; the rig counts it down
    EXPECT_FALSE(CameraRotate::instance->inputEnabled);   // hidden before the page opened
    ASSERT_TRUE(SinglePlayerGUI::Instance);
    EXPECT_TRUE(SinglePlayerGUI::Instance->modeSelection->activeSelf());
    EXPECT_FALSE(SinglePlayerGUI::Instance->arenaSelection->activeSelf());
    EXPECT_EQ(FindNamed("time")->GetComponent<PageInfo>()->title, "Time Trial");
}

TEST_F(SinglePlayerMenuTest, ModeTapsSelectFirstThenCheckFuel) {
    OpenModes();
    auto* time = FindNamed("time");
    auto* free = FindNamed("free");
    Tap(time);
    EXPECT_EQ(GuiManager::peek_gui("select_mode_gui")->name, "select_mode_gui");
    EXPECT_EQ(FindNamed("Messages/FuelRefill"), nullptr);
    // A marker value: if the refused tap got as far as starting a mode, this would be overwritten.
    PlayerPrefsWrapper::SetString("RoomType", "kept");
    Tap(time);   // no fuel
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_FALSE(GuiManager::peek_gui("single_player_gui"));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("RoomType"), "kept");

    // The refused tap closed the single-player page, so it is opened again and its items are
    // looked up afresh.
    OpenModes();
    free = FindNamed("free");
    Tap(FindNamed("time"));   // moves the selection off item 0
    Tap(free);
    EXPECT_FALSE(GuiManager::peek_gui("select_track_gui"));
    Tap(free);   // with zero fuel: free drive needs none
    ASSERT_TRUE(GuiManager::peek_gui("select_track_gui"));
    // The track page goes under the same root as the mode page did, and the root swaps which of
    // its two panels is active.
    EXPECT_EQ(GuiManager::peek_gui("select_track_gui")->parent.lock()->name, "single_player_gui");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("RoomType"), "");
    EXPECT_EQ(GameManager::mode, GameSession::Mode::SingleFree);
    EXPECT_FALSE(SinglePlayerGUI::Instance->modeSelection->activeSelf());
    EXPECT_TRUE(SinglePlayerGUI::Instance->arenaSelection->activeSelf());
}

TEST_F(SinglePlayerMenuTest, AnOnlineGameTypeStopsTheModeTap) {
    OpenModes();
    auto* free = FindNamed("free");
    Tap(FindNamed("time"));
    // Written after the page is open, because opening it stores "single player" under the same
    // key.
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    Tap(free);   // selects
    Tap(free);
    EXPECT_TRUE(debugLog.Has("Is this used ???"));
    EXPECT_FALSE(GuiManager::peek_gui("select_track_gui"));
    EXPECT_EQ(GameManager::mode, GameSession::Mode::None);
}

TEST_F(SinglePlayerMenuTest, ATrackTapStoresTheSceneAndLoadsIt) {
    OpenModes();
    // Pushing the track page directly skips the mode taps, so this test needs neither fuel nor a
    // chosen mode.
    GuiManager::PushGui("select_track_gui", "single_player_gui");
    RunFrames(2);
    auto* airport = FindNamed("AirportDrift");
    ASSERT_NE(airport, nullptr);
    Tap(airport);
    // The first tap only selects the track; the load request comes from the second.
    EXPECT_TRUE(ProgressLoadingLevel::requests.empty());
    Tap(airport);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameTrack"), "AirportDrift");
    ASSERT_EQ(ProgressLoadingLevel::requests.size(), 1u);
    EXPECT_EQ(ProgressLoadingLevel::requests[0].levelName, "AirportDrift");
    EXPECT_FALSE(ProgressLoadingLevel::requests[0].sync);
    EXPECT_TRUE(debugLog.Has("Go is called "));
    EXPECT_EQ(FindNamed("SkiZantharDrift")->GetComponent<PageInfo>()->title, "Ski Zanthar");
}

// Both components switch themselves off in their first frame, yet SendMessage still reaches them,
// so a preset button keeps working.
TEST_F(SinglePlayerMenuTest, QuickRacePresetsAnswerActivateWhileDisabled) {
    auto* go = engine::GameObject::Create("presets");
    auto* difficulty = go->AddComponent<difficultyInfo>();
    difficulty->diffValue = "Hard";
    auto* type = go->AddComponent<gameTypeInfo>();
    type->name = "Practice";
    RunFrames(1);
    EXPECT_FALSE(difficulty->enabled());
    // One line from each of the two components.
    EXPECT_EQ(debugLog.CountExact("prepare to delete. should i keep this "), 2u);
    // A single message serves both components on the object; between them they write the four
    // preferences below.
    go->SendMessage("Activate");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("difficulty"), "Hard");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("LapNumber"), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("quickMoney"), 100);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameLogicType"), "Practice");
}

} // namespace
