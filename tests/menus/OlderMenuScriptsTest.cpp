/*
 * Covers the smaller menu scripts: the profile initialiser, the Go button, the arena scroller, the
 * setters that forward a selection, the time and list choosers and the path setter. Most of them
 * pass choices on through PlayerPrefsWrapper, so a typical test stores keys, runs a handler or a
 * frame, and reads back keys, labels or flags. The fixture also looks after the platform, the
 * default control type and the list of requested level loads, which are shared by the whole
 * process.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/MessageArg.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIGrid.h"
#include "garage/SetupCarsList.h"
#include "menus/CareerForwarders.h"
#include "menus/LevelInformation.h"
#include "menus/PlayerProgress.h"
#include "menus/Tolmek_arena_nextButton.h"
#include "menus/Tolmek_changeTimeButton.h"
#include "multiplayer/NetworkLobby.h"
#include "engine/ui/UILabel.h"
#include "menus/Tolmek_controllerDetector.h"
#include "menus/Tolmek_goButton.h"
#include "menus/Tolmek_mainMenu_init.h"
#include "menus/Tolmek_pathdriftSetter.h"
#include "replay/GameManager.h"
#include "replay/ObjectActions.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/UIGridSelected.h"
#include "ui/UIRadioButton.h"

namespace {

using engine::GameObject;

class OlderMenuScripts : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The platform and the default control type are static and outlive a test, so they are
        // saved here and put back in TearDown. Requests recorded by earlier tests are dropped so
        // that counts start at zero.
        platform_ = engine::Application::platform();
        serverDefault_ = Tolmek_controllerDetector::DefaultControlType;
        ProgressLoadingLevel::requests.clear();
    }
    void TearDown() override {
        engine::Application::SetPlatform(platform_);
        Tolmek_controllerDetector::DefaultControlType = serverDefault_;
        MenusFixture::TearDown();
    }
    engine::RuntimePlatform platform_{};
    std::string serverDefault_;
};

TEST_F(OlderMenuScripts, TheInitialiserFillsAFreshProfileOnceAndAgainSafely) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Tolmek_controllerDetector::DefaultControlType = "OldJoystick";
    auto* single = GameObject::Create("Button(single)");
    auto* radio = single->AddComponent<UIRadioButton>();
    random.next = {0x80000000u};
    // The radio button already exists when the initialiser starts, which then activates it.
    auto* init = GameObject::Create("init")->AddComponent<Tolmek_mainMenu_init>();
    RunFrames(1);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName"), "player");
    const std::string server = PlayerPrefsWrapper::GetString("serverName");
    // A search with rfind from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(server.rfind("server_", 0), 0u) << server;
    // The number begins after the seven characters of "server_". The range check accepts whatever
    // number the scripted draw leads to.
    const int n = std::stoi(server.substr(7));
    EXPECT_TRUE(n >= 0 && n <= 99) << server;
    // The default is passed as the fallback because an absent key means the default car too; its
    // locked status is read without one and so must be stored.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar), CreateCarAction::defaultCar);
    EXPECT_EQ(PlayerPrefsWrapper::GetString(std::string(CreateCarAction::defaultCar) + "_locked_status"), "false");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlType"), "OldJoystick");
    EXPECT_TRUE(radio->isActive);

    // A profile change runs it again through the garage's handler: nothing new is stored.
    radio->DeActivate({});
    // With another car chosen, the rerun marks that car as not locked too, which the check of
    // Other_Car_locked_status confirms.
    PlayerPrefsWrapper::SetString("car_body_model", "Other_Car");
    GameObject::Create("profile")->AddComponent<GarageOnProfileChanged>()->OnUserDataChanged();
    // An empty name counts as no car, so this rerun puts the default back, while the server name
    // from the first run stays as it was.
    PlayerPrefsWrapper::SetString("car_body_model", "");
    init->OnStart();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), CreateCarAction::defaultCar);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("serverName"), server);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Other_Car_locked_status"), "false");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlType"), "OldJoystick");
    EXPECT_TRUE(radio->isActive);
}

TEST_F(OlderMenuScripts, TheControlTypeFallsBackToTheServerDefaultOrTheJoypad) {
    struct Case {
        engine::RuntimePlatform platform;
        const char* stored;
        const char* server;
        const char* expected;
    };
    const auto phone = engine::RuntimePlatform::Android;
    // On the phone a usable stored type wins, then a usable server default, then Joypad.
    // Accelerometer is accepted in neither place: stored, it gives way to the default Steering,
    // and as the default it gives way to Joypad. The desktop player ends up with Keyboard although
    // its default names a joystick.
    for (const Case& c : {Case{phone, "", "Steering", "Steering"}, Case{phone, "", "Accelerometer", "Joypad"},
                          Case{phone, "", "", "Joypad"}, Case{phone, "Accelerometer", "Steering", "Steering"},
                          Case{phone, "Steering", "Joypad", "Steering"},
                          Case{engine::RuntimePlatform::LinuxPlayer, "", "OldJoystick", "Keyboard"}}) {
        engine::Application::SetPlatform(c.platform);
        Tolmek_controllerDetector::DefaultControlType = c.server;
        PlayerPrefsWrapper::SetString("ControlType", c.stored);
        auto* go = GameObject::Create("init");
        // OnStart is called directly, so no case has to run a frame.
        go->AddComponent<Tolmek_mainMenu_init>()->OnStart();
        EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlType"), c.expected) << c.stored << " / " << c.server;
        // No frame runs in this loop, so a deferred destroy would leave the earlier initialisers
        // standing beside the new one.
        engine::DestroyImmediate(go);
    }
}

TEST_F(OlderMenuScripts, GoStopsAtALockedPathAndOpensAnOpenOne) {
    auto* root = GameObject::Create("menu");
    auto* tab = GameObject::Create("Difficulty");
    tab->transform()->SetParent(root->transform(), false);
    auto* radio = tab->AddComponent<UIRadioButton>();
    auto* goObject = GameObject::Create("Go");
    goObject->transform()->SetParent(root->transform(), false);
    auto* go = goObject->AddComponent<Tolmek_goButton>();
    go->difficultyButton = radio;
    RunFrames(1);
    // The button has switched itself off by now, yet the messages below still reach it:
    // SendMessage also calls handlers on disabled components.
    ASSERT_FALSE(go->enabled());
    // The scene is stored with a small first letter, while the lock key and the log use TestTrack,
    // so Go has to raise that letter before it looks up the lock.
    PlayerPrefsWrapper::SetString("scene", "testTrack");
    PlayerPrefsWrapper::SetString("gameType", "path");
    PlayerPrefsWrapper::SetString("PathToLoad", "Hill");
    goObject->SendMessage("Go");
    EXPECT_TRUE(debugLog.Has("TestTrack_Hill Path_Status  path is locked "));
    EXPECT_TRUE(radio->isActive);
    EXPECT_TRUE(ProgressLoadingLevel::requests.empty());
    EXPECT_TRUE(root->activeSelf());

    // The stored choice is unchanged; only the lock differs from the first attempt.
    PlayerProgress::UnlockLevel(PlayerProgress::PathKey("TestTrack", "Hill"));
    goObject->SendMessage("Go");
    ASSERT_EQ(ProgressLoadingLevel::requests.size(), 1u);
    // What goes off is the root above the button, and with it the whole menu.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(debugLog.Has("Go is called "));
}

TEST_F(OlderMenuScripts, GoStartsTheSessionModeTheMenuChose) {
    struct Case {
        const char* gameType;
        GameSession::Mode mode;
    };
    // Curve is unlocked up front so that the lock plays no part in which mode comes out.
    PlayerProgress::UnlockLevel(PlayerProgress::PathKey("TestTrack", "Curve"));
    // Only "time" leads to SingleBFG; "free", "path" and an empty type all lead to SingleFree.
    for (const Case c : {Case{"time", GameSession::Mode::SingleBFG}, Case{"free", GameSession::Mode::SingleFree},
                         Case{"path", GameSession::Mode::SingleFree}, Case{"", GameSession::Mode::SingleFree}}) {
        // Cleared for each case, so that a mode left by the previous one cannot pass for this
        // one's result.
        GameManager::mode = GameSession::Mode::None;
        auto* goObject = GameObject::Create("Go");
        auto* go = goObject->AddComponent<Tolmek_goButton>();
        PlayerPrefsWrapper::SetString("scene", "TestTrack");
        PlayerPrefsWrapper::SetString("gameType", c.gameType);
        PlayerPrefsWrapper::SetString("PathToLoad", "Curve");
        go->Go();
        EXPECT_EQ(GameManager::mode, c.mode) << c.gameType;
        EXPECT_EQ(GameManager::gameType, GameSession::GameType::Single) << c.gameType;
        engine::DestroyImmediate(goObject);
    }
    EXPECT_EQ(ProgressLoadingLevel::requests.size(), 4u);
    // The mode is static and would otherwise outlive the test.
    GameManager::mode = GameSession::Mode::None;
}

TEST_F(OlderMenuScripts, TheArenaScrollerStepsWithinTheRowAndShiftsAtItsEnds) {
    auto* window = GameObject::Create("window");
    auto* row = GameObject::Create("arenaGrid");
    row->transform()->SetParent(window->transform(), false);
    row->AddComponent<engine::UIGrid>()->cellWidth = 10.0f;
    auto* grid = row->AddComponent<UIGridSelected>();
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(GameObject::Create("arena" + std::to_string(i)));
        items.back()->transform()->SetParent(row->transform(), false);
    }
    // The type is left at its default, which steps to the left.
    auto* left = GameObject::Create("Left")->AddComponent<Tolmek_arena_nextButton>();
    left->boarderShift = 5.0f;
    auto* right = GameObject::Create("Right")->AddComponent<Tolmek_arena_nextButton>();
    right->type = Tolmek_arena_nextButton::NextType::Right;
    right->boarderShift = 5.0f;
    // The frames let the grid and the buttons start before a selection is made.
    RunFrames(2);
    grid->SetSelected(items[1]);
    right->OnClick();
    EXPECT_EQ(grid->Selected(), items[2]);
    const float x = row->transform()->position().x;
    right->OnClick();   // the end: the row moves instead
    EXPECT_EQ(grid->Selected(), items[2]);
    // At the right end the selection stays and the row moves left by boarderShift, from x to x -
    // 5.
    EXPECT_FLOAT_EQ(row->transform()->position().x, x - 5.0f);
    // One step back from the last item is an ordinary move again, so the selection changes.
    left->OnClick();
    EXPECT_EQ(grid->Selected(), items[1]);

    // A selection outside the row, then no items at all: nothing happens, one warning each.
    grid->selected = window;
    const auto before = row->transform()->position();
    right->OnClick();
    right->OnClick();
    // Destroyed at once, so the row is already empty when left is clicked without a frame in
    // between.
    for (auto* item : items) engine::DestroyImmediate(item);
    left->OnClick();
    EXPECT_EQ(row->transform()->position().x, before.x);
    // Each button warns once for itself: two clicks on right give one message and the click on
    // left gives the second.
    EXPECT_EQ(debugLog.CountExact("arena scroller: the selection is not an item of the row"), 2u);
}

TEST_F(OlderMenuScripts, TheForwardersStoreOnlyWhatTheirItemCarries) {
    auto* item = GameObject::Create("Free Mode");
    auto* level = item->AddComponent<LevelInformation>();
    level->name = "Free Mode";
    level->isLocked = true;
    auto* plain = GameObject::Create("plain");
    auto* setters = GameObject::Create("setters");
    // All three setters sit on one object, so a single OnSelectItem message reaches each of them.
    setters->AddComponent<Tolmek_arenaSetter>();
    setters->AddComponent<gameTypeSetter>();
    setters->AddComponent<Tolmek_TimeSetter>();
    RunFrames(1);
    // This item carries no LevelInformation, so there is no name to derive a game type from.
    setters->SendMessage("OnSelectItem", engine::Value(plain), engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("gameType"));
    setters->SendMessage("OnSelectItem", engine::Value(item), engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("scene"));   // a locked arena is not taken
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameType"), "free");
    // The lock on the item holds back the scene only; the game type and the time difficulty are
    // stored all the same.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("TimeTrialDifficult"), "Free Mode");
    // Names must match exactly: "free mode" in small letters gives an empty type, just as an empty
    // name does.
    for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>>{
             {"Path Mode", "path"}, {"Time Mode", "time"}, {"Free Mode", "free"}, {"free mode", ""}, {"", ""}})
        EXPECT_EQ(gameTypeSetter::TypeOf(name), type) << name;
    // Only a plain ASCII first letter is raised. The third text starts with a two-byte UTF-8
    // letter and comes back unchanged, as an empty text does.
    for (const auto& [text, upper] : std::vector<std::pair<std::string, std::string>>{
             {"testTrack", "TestTrack"}, {"", ""}, {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}, {"Desert", "Desert"}})
        EXPECT_EQ(UppercaseFirst(text), upper) << text;
}

} // namespace

namespace {

// Receives the list selectors' forwarded selection.
class SelectionSink : public engine::Behaviour {
public:
    // Ties the message name to the member function, so that the selector, which holds the name as
    // a string, can reach it.
    SelectionSink() { RegisterMessage("onTimeChanged", &SelectionSink::onTimeChanged); }
    std::vector<std::vector<std::string>> got;
    void onTimeChanged(std::vector<std::string> texts) { got.push_back(std::move(texts)); }
};

TEST_F(OlderMenuScripts, TheTimeChooserShowsAListedTimeAndWrapsOnTap) {
    struct Case {
        int stored;   // -1: none
        std::string shown;
        int after;
    };
    // The key is in seconds and the list in minutes: 600 is the listed 10, while 700 matches none
    // of 300, 600 and 900. Like a missing key it falls back to the first entry, so 5 is shown and
    // 300 stored.
    for (const Case& c : {Case{700, "5", 300}, Case{600, "10", 600}, Case{-1, "5", 300}}) {
        if (c.stored >= 0) PlayerPrefsWrapper::SetInt("gameTime", c.stored);
        else PlayerPrefsWrapper::DeleteKey("gameTime");
        auto* go = GameObject::Create("time");
        // Kept inactive while the fields are filled in, so the button first comes alive at
        // SetActive(true) with its times and label in place.
        go->SetActive(false);
        auto* label = go->AddComponent<engine::UILabel>();
        auto* button = go->AddComponent<Tolmek_changeTimeButton>();
        button->times = {5, 10, 15};
        button->timeLabel = label;
        go->SetActive(true);
        EXPECT_EQ(label->text(), c.shown) << c.stored;
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), c.after) << c.stored;
        engine::DestroyImmediate(go);
    }
    auto* go = GameObject::Create("time");
    auto* label = go->AddComponent<engine::UILabel>();
    auto* button = go->AddComponent<Tolmek_changeTimeButton>();
    button->times = {5, 10, 15};
    button->timeLabel = label;
    // A tap goes on from the text on the label: 15 is the last entry, so the next is 5, stored as
    // 5 x 60 = 300.
    label->SetText("15");
    button->OnClick();
    EXPECT_EQ(label->text(), "5");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 300);
    // 7 is not on the list, so there is no next entry and the tap leaves both the label and the
    // stored time alone.
    label->SetText("7");
    button->OnClick();
    EXPECT_EQ(label->text(), "7");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 300);
}

TEST_F(OlderMenuScripts, TheListSelectorStoresAndForwardsAllButTheAllEntry) {
    auto* sink = GameObject::Create("board")->AddComponent<SelectionSink>();
    auto* go = GameObject::Create("select");
    go->SetActive(false);
    auto* label = go->AddComponent<engine::UILabel>();
    auto* select = go->AddComponent<Tolmek_selectFromList>();
    select->list = {"easy", "hard", "all"};
    select->label = label;
    select->prefKey = "boardTime";
    select->forwardTo = sink->gameObject();
    select->function = "onTimeChanged";
    // Stored before activation, because that is when the selector takes over the saved entry and
    // forwards it for the first time.
    PlayerPrefsWrapper::SetString("boardTime", "hard");
    go->SetActive(true);
    EXPECT_EQ(label->text(), "hard");
    // The step from "hard" reaches "all", which is stored as that word but forwarded as the list
    // of the other entries.
    select->OnClick();
    EXPECT_EQ(label->text(), "all");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("boardTime"), "all");
    select->OnClick();
    EXPECT_EQ(label->text(), "easy");
    // A text outside the list has no successor, so this tap neither stores nor forwards.
    label->SetText("nothing");
    select->OnClick();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("boardTime"), "easy");
    // One message came from the activation and one from each of the first two taps; the tap on the
    // unlisted text sent none.
    ASSERT_EQ(sink->got.size(), 3u);
    EXPECT_EQ(sink->got[0], (std::vector<std::string>{"hard"}));
    EXPECT_EQ(sink->got[1], (std::vector<std::string>{"easy", "hard"}));
    EXPECT_EQ(sink->got[2], (std::vector<std::string>{"easy"}));
}

TEST_F(OlderMenuScripts, JoinWithoutTheOnlineControllerDoesNothing) {
    // Instance is static, so it is cleared here instead of relying on what ran before; the click
    // must then return without logging an error.
    NetworkLobby::Instance = nullptr;
    GameObject::Create("Join")->AddComponent<ButtonMultiplayerJoin>()->OnClick();
    EXPECT_EQ(debugLog.Errors(), 0);
}

} // namespace

namespace {

TEST_F(OlderMenuScripts, ThePathSetterLocksThePathsOfTheChosenScene) {
    PlayerPrefsWrapper::SetString("scene", "testTrack");
    // The unlock uses the capitalised scene name although the preference holds "testTrack", so the
    // setter has to build its keys from the capitalised form.
    PlayerProgress::UnlockLevel(PlayerProgress::PathKey("TestTrack", "Canyon"));
    auto* root = GameObject::Create("paths");
    std::vector<LevelInformation*> infos;
    for (const char* name : {"Curve", "Hill", "Canyon"}) {
        auto* item = GameObject::Create(name);
        item->transform()->SetParent(root->transform(), false);
        auto* info = item->AddComponent<LevelInformation>();
        info->name = name;
        infos.push_back(info);
    }
    GameObject::Create("plain")->transform()->SetParent(root->transform(), false);   // skipped
    auto* setter = GameObject::Create("setter")->AddComponent<Tolmek_pathdriftSetter>();
    // The root is set before the first frame, in which the setter walks its children and marks
    // each path.
    setter->root = root;
    RunFrames(1);
    // Curve is open without having been unlocked here, Canyon is open through the unlock above,
    // and Hill, with neither, stays locked.
    EXPECT_FALSE(infos[0]->isLocked);
    EXPECT_TRUE(infos[1]->isLocked);
    EXPECT_FALSE(infos[2]->isLocked);
    EXPECT_TRUE(debugLog.Has("TestTrack_Hill Path_Status is lock == True"));
    // Hill is locked, yet choosing it is stored: the setter does not refuse it, and the Go button
    // checks the lock later.
    setter->OnSelectItem(infos[1]->gameObject());
    EXPECT_EQ(PlayerPrefsWrapper::GetString("PathToLoad"), "Hill");
}

} // namespace
