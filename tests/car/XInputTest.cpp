/*
 * Checks the key bindings: which key an action has, how a changed key or a preset is kept in
 * PlayerPrefs, and the screen on which the player picks a new key. A lookup starts from the
 * defaults in the registered asset, and a stored text that names a key replaces the default. The
 * table is shared and read once, so a test that changes stored texts has to reset it before the
 * next lookup sees them. The fixture resets it before and after each test.
 */
#include "car/input/DebugControls.h"
#include "car/input/XInput.h"
#include "car/input/XKeyboard.h"
#include "content/InputContent.h"
#include "core/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "support/EngineFixture.h"

using engine::KeyCode;
using engine::PlayerPrefs;

namespace {

class Bindings : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        content::RegisterInputContent();
        XInput::ResetForTests();
    }
    void TearDown() override {
        XInput::ResetForTests();
        // Registers the content again because a test may have put a null asset in its place, which
        // would leave later tests without bindings.
        content::RegisterInputContent();
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
};

} // namespace

TEST_F(Bindings, AStoredKeyHoldsAfterARestartOnTheSameDataFolder) {
    EXPECT_EQ(XInput::instance()->GetKeyFor("Left"), KeyCode::LeftArrow);
    XInput::instance()->SaveKey("Left", KeyCode::A);
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_KEY_Left"), "A");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Engine, preferences and table are all dropped before the new start, so the key A can only
    // come back from what Save() left in the data folder.
    engine::Engine::Shutdown();
    PlayerPrefs::ResetForTests();
    XInput::ResetForTests();
    engine::Engine::Init(clock);
    EXPECT_EQ(XInput::instance()->GetKeyFor("Left"), KeyCode::A);
    engine::Input::SetKey(KeyCode::A, true);
    engine::Input::BeginFrame();
    EXPECT_TRUE(XInput::instance()->IsKeyPressed("Left"));
    EXPECT_FALSE(XInput::instance()->IsKeyPressed("Right"));
}

TEST_F(Bindings, StoredTextsThatNameNoKeyKeepTheDefault) {
    // None is a KeyCode too, yet it does not count as a choice, and leftarrow shows that the case
    // of the letters matters.
    for (const char* text : {"Banana", "None", "", "leftarrow"}) {
        PlayerPrefs::SetString("XINPUT_KEY_Forward", text);
        XInput::ResetForTests();
        EXPECT_EQ(XInput::instance()->GetKeyFor("Forward"), KeyCode::UpArrow) << text;
    }
}

TEST_F(Bindings, APresetNamingOneActionKeepsTheOtherDefaultsAndStoresEveryAction) {
    // A table of its own with three actions, so the outcome does not depend on the asset. The
    // preset is laid over the defaults: Nos goes from N to LeftShift, Left and Horn keep their
    // keys, and all three are stored.
    XInput table;
    table.defaultMapping = {{"Left", KeyCode::LeftArrow}, {"Nos", KeyCode::N}, {"Horn", KeyCode::H}};
    table.presetA = {{"Nos", KeyCode::LeftShift}};
    table.LoadPreset("PresetA");
    ASSERT_EQ(table.actionKeys.size(), 3u);
    EXPECT_EQ(table.GetKeyFor("Nos"), KeyCode::LeftShift);
    EXPECT_EQ(table.GetKeyFor("Left"), KeyCode::LeftArrow);
    EXPECT_EQ(table.GetKeyFor("Horn"), KeyCode::H);
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_KEY_Nos"), "LeftShift");
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_KEY_Left"), "LeftArrow");
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_KEY_Horn"), "H");
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_PRESET"), "PresetA");

    table.LoadPreset("Default");
    EXPECT_EQ(table.GetKeyFor("Nos"), KeyCode::N);
    table.LoadPreset("Sideways");   // loads nothing, still remembered
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_PRESET"), "Sideways");
    // An empty name is ignored and does not overwrite the remembered preset, unlike an unknown
    // name.
    table.LoadPreset("");
    EXPECT_EQ(PlayerPrefs::GetString("XINPUT_PRESET"), "Sideways");
}

TEST_F(Bindings, WithoutTheAssetEveryLookupIsNone) {
    engine::Resources::RegisterAsset("XInput", nullptr);
    for (const char* action : {"Left", "Right", "Forward", "Reverse", "Handbrake", "Brake", "Flag", "Light", "Special", "Horn"})
        EXPECT_EQ(XInput::instance()->GetKeyFor(action), KeyCode::None) << action;
    // Without the asset there is still an object to call, but saving a key through it stores
    // nothing.
    XInput::instance()->SaveKey("Left", KeyCode::A);
    EXPECT_FALSE(PlayerPrefs::HasKey("XINPUT_KEY_Left"));
}

TEST_F(Bindings, TheAssetNamesEveryActionTheRelayAsksFor) {
    std::vector<KeyCode> used;
    for (const char* action : {"Left", "Right", "Forward", "Reverse", "Handbrake", "Brake", "Flag", "Light", "Special", "Horn"}) {
        const KeyCode key = XInput::instance()->GetKeyFor(action);
        EXPECT_NE(key, KeyCode::None) << action;
        // The lookup from key to action gives one name. If two actions shared a key, the check
        // would fail for one of them.
        EXPECT_EQ(XInput::instance()->IsKeyUsed(key), action);   // one action per key
        used.push_back(key);
    }
    EXPECT_EQ(XInput::instance()->GetKeyFor("NoSuchAction"), KeyCode::None);
    EXPECT_EQ(XInput::instance()->IsKeyUsed(KeyCode::F12), "");
}

TEST_F(Bindings, WaitingForAKeyIgnoresEscapeMouseAndKeysInUse) {
    auto* screen = engine::GameObject::Create("XKeyboard")->AddComponent<XKeyboard>();
    screen->info = engine::GameObject::Create("info");
    auto* notice = engine::GameObject::Create("label")->AddComponent<engine::UILabel>();
    notice->transform()->SetParent(screen->info->transform(), false);
    // The object's name is the only place where this test tells the button which action it stands
    // for.
    auto* button = engine::GameObject::Create("Left")->AddComponent<XInputKey>();
    button->transform()->SetParent(screen->transform(), false);
    button->keyLabel = engine::GameObject::Create("key")->AddComponent<engine::UILabel>();
    RunFrames(1);
    EXPECT_EQ(button->keyLabel->text(), "LeftArrow");

    button->OnClick();
    EXPECT_TRUE(screen->changenow);
    EXPECT_TRUE(screen->info->activeSelf());
    // Holds the key for one frame and lets it go for another, so the screen has seen both the
    // press and the release before the checks.
    auto tap = [this](KeyCode key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    };
    tap(KeyCode::Escape);
    engine::Input::SetMouseButton(0, true);
    RunFrames(1);
    engine::Input::SetMouseButton(0, false);
    RunFrames(1);
    EXPECT_TRUE(screen->changenow);
    // A key in use is refused even when it belongs to the very action being changed. The screen
    // goes on waiting and the notice names the key.
    tap(KeyCode::LeftArrow);   // the action's own key
    EXPECT_TRUE(screen->changenow);
    EXPECT_EQ(notice->text(), "Key LeftArrow already in use.\nPlease press different key... ");
    EXPECT_TRUE(log.Contains("Key LeftArrow already in use by action Left"));
    // A free key ends the wait: the notice closes, the binding changes and the button's label
    // follows without a further click.
    tap(KeyCode::Q);
    EXPECT_FALSE(screen->changenow);
    EXPECT_FALSE(screen->info->activeSelf());
    EXPECT_EQ(XInput::instance()->GetKeyFor("Left"), KeyCode::Q);
    EXPECT_EQ(button->keyLabel->text(), "Q");
    EXPECT_TRUE(log.Contains("KeyCode up: Q"));
}

TEST_F(Bindings, DebugControlsCountsItsMessages) {
    DebugControls d;
    d.recieveMessage();
    d.recieveMessage();
    EXPECT_EQ(d.count, 2);
    // The message logs the count before raising it, so two calls log 0 and 1 while the count ends
    // at 2.
    EXPECT_TRUE(log.Contains("DebugControls::receiveMessage() -> Count: 0"));
    EXPECT_TRUE(log.Contains("DebugControls::receiveMessage() -> Count: 1"));
}
