/*
 * Checks that a settings toggle and the stored AllowTouchKeyboard value stay in step, and that the
 * handler on an input field leaves that value alone. The toggle takes its state from the
 * preference when the component is added, and a tap writes the new state back.
 */
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasInputField.h"
#include "engine/canvas/CanvasToggle.h"
#include "engine/canvas/EventSystem.h"
#include "inhouse/TouchKeyboardHandler.h"
#include "inhouse/TouchKeyboardToggle.h"
#include "support/CanvasFixture.h"

using namespace engine;
using QVStandardExt::TouchKeyboardHandler;
using QVStandardExt::TouchKeyboardToggle;

namespace {

class InhouseTouchKeyboardTest : public CanvasFixture {
protected:
    CanvasToggle* SettingsToggle() {
        auto* go = AddImage("Toggle", {100, 40}, {}, Color::white())->gameObject();
        auto* toggle = go->AddComponent<CanvasToggle>();
        go->AddComponent<TouchKeyboardToggle>();
        return toggle;
    }
};

TEST_F(InhouseTouchKeyboardTest, FreshInstallShowsOffAndASwitchIsStoredForTheNextScreen) {
    auto* first = SettingsToggle();
    EXPECT_FALSE(first->isOn());
    // Showing the default must not store it, so the key is still absent here.
    EXPECT_FALSE(PlayerPrefs::HasKey("AllowTouchKeyboard"));
    RunFrames(1);
    // The toggle sits at the canvas centre, (400, 300).
    Tap(400, 300);
    EXPECT_TRUE(first->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("AllowTouchKeyboard"), 1);
    PlayerPrefs::ResetForTests();   // read back from the saved file
    EXPECT_TRUE(TouchKeyboardHandler::AllowTouchKeyboard());
    // A second toggle built after this one is gone has the stored value as its source.
    DestroyImmediate(first->gameObject());
    EXPECT_TRUE(SettingsToggle()->isOn());
}

TEST_F(InhouseTouchKeyboardTest, FirstSettingWritesNothingBack) {
    // Any write-back of the shown state would replace 5 with 1, so a surviving 5 proves that
    // nothing was stored.
    PlayerPrefs::SetInt("AllowTouchKeyboard", 5);
    auto* toggle = SettingsToggle();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("AllowTouchKeyboard"), 5);
}

TEST_F(InhouseTouchKeyboardTest, SelectingAFieldWithTheHandlerChangesNothing) {
    for (int setting : {0, 1}) {
        PlayerPrefs::SetInt("AllowTouchKeyboard", setting);
        auto* go = AddImage("Field", {100, 40}, {}, Color::white())->gameObject();
        auto* field = go->AddComponent<CanvasInputField>();
        go->AddComponent<TouchKeyboardHandler>();
        RunFrames(1);
        events->SetSelectedObject(go);
        EXPECT_EQ(events->selectedObject(), go);
        // The field is selected but does not take focus, whichever setting is stored.
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(PlayerPrefs::GetInt("AllowTouchKeyboard"), setting);
        // The selection is cleared before the object is destroyed, so the next pass starts with
        // nothing selected.
        events->SetSelectedObject(nullptr);
        DestroyImmediate(go);
    }
}

} // namespace
