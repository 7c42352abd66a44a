/*
 * Checks the components that link stored preferences to what the menus show: objects switched by a
 * preference's value, a label that writes its text back, objects that follow a component's
 * activation, and the choice of pause menu. The preference store is the shared state, written by a
 * test before the component reads it. Components are mostly added to an inactive object, so that
 * their fields are filled before SetActive(true) lets them act. Switching the object off and on
 * again makes them read the store anew. Clicks are sent as "OnClick" messages, and frames are run
 * wherever the result needs time.
 */
#include <string>

#include "MenusFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIButtonTween.h"
#include "engine/ui/UILabel.h"
#include "menus/PauseSwitches.h"
#include "menus/PreferenceToggles.h"

namespace {

using PrefToggles = MenusFixture;

// A null parent leaves the new object at the top of the scene, so it does not share the active
// state of the object under test.
engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

TEST_F(PrefToggles, ActivatorsShowTheirObjectsByTheStoredValue) {
    PlayerPrefsWrapper::SetString("ControlType", "Joypad");
    auto* holder = engine::GameObject::Create("Holder");
    // The holder stays inactive until its activators are filled in, since they are evaluated when
    // it becomes active.
    holder->SetActive(false);
    auto* toggle = holder->AddComponent<ActivateFromPlayerPref>();
    auto* layout = Under(nullptr, "Layout");
    auto* keyboardHelp = Under(nullptr, "KeyboardHelp");
    auto* missingKey = Under(nullptr, "ShownWithoutKey");
    auto* missingKeyOther = Under(nullptr, "HiddenWithoutKey");
    // Each entry holds a key, the value wanted and the object to show. A key that was never stored
    // compares as empty text, so the entry wanting "" shows its object and the one wanting "x"
    // hides it.
    toggle->activators = {{"ControlType", "Joypad", layout},
                          {"ControlType", "Keyboard", keyboardHelp},
                          {"NeverStored", "", missingKey},
                          {"NeverStored", "x", missingKeyOther}};
    holder->SetActive(true);
    EXPECT_TRUE(layout->activeSelf());
    EXPECT_FALSE(keyboardHelp->activeSelf());
    EXPECT_TRUE(missingKey->activeSelf());
    EXPECT_FALSE(missingKeyOther->activeSelf());

    PlayerPrefsWrapper::SetString("ControlType", "Keyboard");
    // Deactivating the holder hides the objects it had shown, whatever the store says. The new
    // value takes effect at the next activation.
    holder->SetActive(false);
    EXPECT_FALSE(layout->activeSelf());
    EXPECT_FALSE(missingKey->activeSelf());
    holder->SetActive(true);
    EXPECT_FALSE(layout->activeSelf());
    EXPECT_TRUE(keyboardHelp->activeSelf());
}

TEST_F(PrefToggles, ALabelWritesItsPreferenceOncePerChange) {
    PlayerPrefsWrapper::SetString("PlateText", "DRIFT");
    auto* go = engine::GameObject::Create("Plate");
    go->SetActive(false);
    auto* label = go->AddComponent<engine::UILabel>();
    auto* bound = go->AddComponent<LabelPlayerPref>();
    // The key exists in the store, so the label must show "DRIFT" and not the default.
    bound->key = "PlateText";
    bound->defaultValue = "none";
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(label->text(), "DRIFT");
    // oldText holds the last text the component knows. Starting it at the loaded value keeps
    // loading from counting as a change to be written.
    EXPECT_EQ(bound->oldText, "DRIFT");

    // Another writer of the store is not overwritten while the label stays as it was.
    PlayerPrefsWrapper::SetString("PlateText", "elsewhere");
    RunFrames(3);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("PlateText"), "elsewhere");

    label->SetText("KING");
    RunFrames(1);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("PlateText"), "KING");
    PlayerPrefsWrapper::SetString("PlateText", "elsewhere");
    RunFrames(2);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("PlateText"), "elsewhere");   // written once, at the change
}

TEST_F(PrefToggles, StatusObjectsFollowTheComponentAndThePauseButtonToggles) {
    auto* menu = engine::GameObject::Create("Anchor - Pause Menu");
    auto* paused = Under(nullptr, "PAUSED");
    paused->SetActive(false);
    menu->SetActive(false);
    // The listed objects follow the menu: activating it shows them and deactivating it hides them.
    menu->AddComponent<ActivateStatus>()->gos = {paused};
    menu->SetActive(true);
    EXPECT_TRUE(paused->activeSelf());
    menu->SetActive(false);
    EXPECT_FALSE(paused->activeSelf());

    auto* button = engine::GameObject::Create("Pause Button");
    // The button is a separate object, so it still receives clicks while the menu is hidden. Each
    // click flips the menu, and "PAUSED" follows through the menu's ActivateStatus, not through
    // the button.
    button->AddComponent<activePause>()->pauseMenu = menu;
    button->SendMessage("OnClick");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(paused->activeSelf());
    button->SendMessage("OnClick");
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(paused->activeSelf());
}

TEST_F(PrefToggles, ThePauseMenuFollowsTheGameTypeAndItsTweenRunsWhilePaused) {
    auto* button = engine::GameObject::Create("Pause Button");
    auto* tween = button->AddComponent<engine::UIButtonTween>();
    auto* anchor = engine::GameObject::Create("Anchor - Pause Menu");
    anchor->SetActive(false);
    auto* solo = Under(anchor, "Solo");
    auto* online = Under(anchor, "Online");
    for (auto* menu : {solo, online}) {
        auto* scale = menu->AddComponent<engine::TweenScale>();
        scale->from = engine::Vector3(0.01f, 0.01f, 1.0f);
        scale->to = engine::Vector3::one();
        scale->duration = 0.25f;
        // The tween starts disabled, so only the button's click sets it going.
        scale->SetEnabled(false);
        menu->SetActive(false);
    }
    auto* chooser = anchor->AddComponent<EnablePauseMenu>();
    chooser->pauseButton = button;
    chooser->solo = solo;
    chooser->multiplayer = online;

    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    anchor->SetActive(true);
    EXPECT_TRUE(online->activeSelf());
    EXPECT_FALSE(solo->activeSelf());
    // The choice does two things: it shows the matching menu and makes it the target of the pause
    // button's tween, so the next click acts on the right menu.
    EXPECT_EQ(tween->tweenTarget.get(), online);

    // The game type is read on activation, so the anchor has to go off and on for each new value.
    anchor->SetActive(false);
    PlayerPrefsWrapper::SetString("gameType", "single player");
    anchor->SetActive(true);
    EXPECT_TRUE(solo->activeSelf());
    EXPECT_FALSE(online->activeSelf());
    EXPECT_EQ(tween->tweenTarget.get(), solo);

    anchor->SetActive(false);
    PlayerPrefsWrapper::SetString("gameType", "replay");
    anchor->SetActive(true);
    EXPECT_EQ(tween->tweenTarget.get(), solo);   // anything else changes nothing

    // The button activates a hidden target and plays its scale-in in real time.
    solo->SetActive(false);
    // With the time scale at 0, a tween driven by game time would stay at its start. Reaching 1
    // shows that it runs on real time.
    engine::Time::SetTimeScale(0.0f);
    button->SendMessage("OnClick");
    EXPECT_TRUE(solo->activeSelf());
    // The frames run must cover the tween's 0.25 seconds, so that the scale is read at its end and
    // not on the way.
    RunFrames(30);
    EXPECT_NEAR(solo->transform()->localScale().x, 1.0f, 1e-4f);
    button->SendMessage("OnClick");   // again: back out
    RunFrames(30);
    EXPECT_NEAR(solo->transform()->localScale().x, 0.01f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);

    // With includeChildren the tweens under the target play as well.
    tween->tweenTarget = anchor;
    tween->includeChildren = true;
    online->SetActive(true);
    button->SendMessage("OnClick");
    RunFrames(30);
    EXPECT_NEAR(online->transform()->localScale().x, 1.0f, 1e-4f);
}

} // namespace
