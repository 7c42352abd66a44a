// The controls layout editor on its screen template: the copy it shows, selection, moving,
// resizing within the template's range, Save and Reset against the live control set, and
// its opening clip in a paused game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "car/input/CarControls.h"
#include "car/input/ControlsLayout.h"
#include "car/input/LayoutCustomizer.h"
#include "content/InputContent.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race_view/hud/ControlGizmoTransform.h"
#include "support/EngineFixture.h"
#include "ui/UILayout.h"

namespace {

using engine::Vector3;

// Named like the class, so the suite carries its name.
class ControlsLayout : public EngineFixture {
protected:
    // Sets up a 720-pixel-high screen, on which two pixels make one unit of the 360-high layout.
    // The theme and the input content have to be registered before a test loads the screen
    // template, and the stored control type decides which set the editor's copy shows.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        content::theme::RegisterTheme();
        content::RegisterInputContent();
        PlayerPrefsWrapper::SetString("ControlType", "Joypad");
    }

    ::ControlsLayout* Open() {
        // Runs one frame after creating the screen so that its components have started before a
        // test touches them. The leading :: picks the real class, because the fixture has the same
        // name.
        engine::GameObject* screen = engine::Instantiate(engine::Resources::LoadTemplate("ControlsLayout"));
        RunFrames(1);
        return screen->GetComponent<::ControlsLayout>();
    }
    // Searches the editor's copy and not the live control set. Gives null if the child is missing
    // or can't be customized.
    static LayoutCustomizer* Control(::ControlsLayout* editor, const char* name) {
        engine::GameObject* g = ZDUtiles::findChildByName(editor->CarControlsObj->gameObject(), name);
        return g ? g->GetComponent<LayoutCustomizer>() : nullptr;
    }
    // Scale change per dragged pixel, 2 divided by the screen height; the 720 must match the size
    // set in SetUp.
    static float RootScale() { return 2.0f / 720.0f; }
};

TEST_F(ControlsLayout, TheCopyIsInertAndEveryPlacedControlHasAHandle) {
    ::ControlsLayout* editor = Open();
    ASSERT_TRUE(editor && editor->CarControlsObj);
    EXPECT_TRUE(editor->CarControlsObj->IsLayout);
    // The copy registers itself as the layout instance and leaves the live instance empty, so code
    // that looks for the live controls doesn't find the copy.
    EXPECT_EQ(CarControls::layoutInstance.get(), editor->CarControlsObj.get());
    EXPECT_FALSE(CarControls::instance);
    EXPECT_EQ(editor->CarControlsObj->currentControl, ControlType::Joypad);
    EXPECT_FALSE(editor->layouts.empty());
    for (auto& layout : editor->layouts) {
        EXPECT_TRUE(layout->useCustomCollider);
        EXPECT_TRUE(layout->GetComponent<LayoutCustomizer>()) << layout->gameObject()->name();
    }
    ASSERT_TRUE(editor->scaleObj && editor->gizmoScale);
    EXPECT_FALSE(editor->gizmo->activeSelf()) << "nothing selected yet";

    LayoutCustomizer* accelerate = Control(editor, "Accelerate");
    ASSERT_TRUE(accelerate);
    // Sent as a message, the way a touch arrives, so the route from the control to the editor's
    // selection is tested too.
    accelerate->gameObject()->SendMessage("OnPress", engine::Value(true));
    EXPECT_EQ(editor->selected.get(), accelerate);
    EXPECT_TRUE(editor->gizmo->activeInHierarchy());
    // The gizmo becomes a child of the selected control, so it follows the control when that moves
    // or grows.
    EXPECT_EQ(editor->gizmo->transform()->parent(), accelerate->transform());
    EXPECT_EQ(editor->gizmo->transform()->localScale(), Vector3(70.0f, 70.0f, 1.0f)) << "the touch area's size";
}

TEST_F(ControlsLayout, TheHandleResizesWithinTheTemplateRange) {
    ::ControlsLayout* editor = Open();
    LayoutCustomizer* accelerate = Control(editor, "Accelerate");
    ASSERT_TRUE(accelerate);
    editor->controlPressed(accelerate);
    engine::GameObject* handle = editor->gizmoScale->gameObject();
    const float r = RootScale();
    // The steps add up, each starting from the scale the one before left. A refused step changes
    // nothing; it isn't cut to the limit. The third would go from 1 + 3r to 1 - 2r, below the
    // template's 1. The last would reach 1 + 405 * 2 / 720 = 2.125, above twice the size.
    struct Step {
        engine::Vector2 drag;
        float x;   // the control's x scale after it
    } steps[] = {
        {{3, 4}, 1.0f + 5.0f * r},   // the drag's length, positive to the right
        {{-2, 0}, 1.0f + 3.0f * r},
        {{-3, 4}, 1.0f + 3.0f * r},   // below the template size: refused
        {{0, 2}, 1.0f + 5.0f * r},
        {{400, 0}, 1.0f + 5.0f * r},   // past twice the size: refused
    };
    for (const Step& s : steps) {
        handle->SendMessage("OnDrag", engine::Value(s.drag));
        EXPECT_NEAR(accelerate->transform()->localScale().x, s.x, 1e-5f) << s.drag.x << "," << s.drag.y;
        // This template has equal x and y scales, so both must stay equal.
        EXPECT_NEAR(accelerate->transform()->localScale().y, s.x, 1e-5f);
    }
    // The sign comes from the x part alone and the size from the whole length: (-3, 4) is 5 long
    // and points left, so -5.
    EXPECT_FLOAT_EQ(ControlGizmoTransform::ScaleDelta({-3, 4}), -5.0f);
}

TEST_F(ControlsLayout, ResizeKeepsTheTemplatesAspectAndIgnoresAZeroWidthTemplate) {
    ::ControlsLayout* editor = Open();
    LayoutCustomizer* accelerate = Control(editor, "Accelerate");
    editor->controlPressed(accelerate);
    engine::Transform* t = accelerate->transform();
    const float r = RootScale();
    // Gives the control a template twice as wide as high, with the current scale to match. Both
    // are set, because the limits come from the template and the change is added to the current
    // scale.
    accelerate->layout->orginalScale = Vector3(1.0f, 0.5f, 1.0f);
    t->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));
    // Dividing by r cancels the pixel factor, so x grows by exactly 0.5 to 1.5, and y follows the
    // template's ratio to 0.75.
    editor->Scale(0.5f / r);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(t->localScale().y, 0.75f, 1e-4f);
    editor->Scale(0.6f / r);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f) << "2.1 times is past the range";

    // A zero width leaves no ratio to compute y from, so the resize is refused and the last good
    // scale stays.
    accelerate->layout->orginalScale = Vector3(0.0f, 1.0f, 1.0f);
    editor->Scale(0.2f / r);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
    editor->Scale(std::nanf(""));
    EXPECT_TRUE(std::isfinite(t->localScale().x));
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
}

TEST_F(ControlsLayout, SaveAndResetAgainstTheLiveControlSet) {
    // The live set is built and initialised before the editor opens, and its home position is read
    // before anything is saved.
    CarControls* live = content::BuildCarControls()->GetComponent<CarControls>();
    live->Init();
    RunFrames(1);
    const Vector3 home = live->accelerateButton->transform()->localPosition();

    ::ControlsLayout* editor = Open();
    editor->Save();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CustomLayout_Accelerate")) << "nothing changed, nothing written";

    LayoutCustomizer* accelerate = Control(editor, "Accelerate");
    accelerate->gameObject()->SendMessage("OnPress", engine::Value(true));
    accelerate->gameObject()->SendMessage("OnDrag", engine::Value(engine::Vector2{50.0f, 0.0f}));
    EXPECT_TRUE(editor->changed);
    editor->Save();
    // One moved control is enough for Save to write each layout that has a key, not just the one
    // that moved.
    for (auto& layout : editor->layouts) {
        if (!layout->customLayoutKey.empty()) {
            EXPECT_TRUE(engine::PlayerPrefs::HasKey(layout->customLayoutKey)) << layout->customLayoutKey;
        }
    }
    // The live set takes over a saved layout when its settings are updated, so this call is needed
    // before its positions are compared.
    live->UpdateControlSettings();
    const Vector3 moved = live->accelerateButton->transform()->localPosition();
    EXPECT_NEAR(moved.x, accelerate->transform()->localPosition().x, 1e-3f);
    EXPECT_NEAR(moved.x - home.x, 50.0f / 2.0f, 1e-3f) << "50 pixels are 25 units of the 360-high layout";

    editor->Reset();
    EXPECT_FALSE(editor->changed);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CustomLayout_Accelerate"));
    // Reads the file on disk, because HasKey alone wouldn't show whether Reset also wrote the
    // removal out.
    std::string stored;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(engine::PlayerPrefs::FilePath(), stored));
    EXPECT_EQ(stored.find("CustomLayout_"), std::string::npos) << "the store was flushed without them";
    // Reset puts the editor's copy back at once, but the live set returns home when its settings
    // are updated again.
    live->UpdateControlSettings();
    EXPECT_EQ(live->accelerateButton->transform()->localPosition(), home);
    EXPECT_EQ(accelerate->transform()->localPosition(), home);
}

TEST_F(ControlsLayout, TheOpeningClipRunsInAPausedGame) {
    // Game time stands still at scale 0, so the panel can grow only if its clip runs on unscaled
    // time.
    engine::Time::SetTimeScale(0.0f);
    ::ControlsLayout* editor = Open();
    engine::Transform* panel = editor->transform()->Find("Panel");
    ASSERT_TRUE(panel);
    RunSeconds(0.1);
    // After 0.1 seconds the panel must be partly open, which rules out a clip that is stuck or
    // jumps straight to its end. By 0.4 seconds it must have arrived at 1.
    const float early = panel->localScale().x;
    EXPECT_GT(early, 0.6f);
    EXPECT_LT(early, 1.0f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
