/*
 * Runs a panel of immediate-mode controls under simulated mouse, wheel and typed input and checks
 * their values and the pixels they draw. The panel's callback is run again for each GUI event, and
 * what a control returns is stored and passed back in on the next pass. Tests move the pointer,
 * run a frame, change the button, run another frame and then read the panel's fields. Control
 * positions count y from the top, while Input and the screen's pixels count it from the bottom.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GuiEvent.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIDrawList.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Panel : public Behaviour {
public:
    // Indexing a type that was not seen inserts a zero, so a missing event shows up as a count of
    // 0.
    std::map<GuiEventType, int> seen;
    int clicks = 0;
    bool toggle = false;
    float slider = 0.0f;
    std::string text = "hi";
    int grid = 0;
    Vector2 scroll;
    int scrolledClicks = 0;
    void OnImmediateGui() override {
        ++seen[GuiEvent::current().type];
        // The call returns true on one pass of a click, so clicks goes up by one although the
        // callback runs several times a frame.
        if (GUI::Button(Rect(10, 10, 100, 30), "Press")) ++clicks;
        toggle = GUI::Toggle(Rect(10, 50, 100, 20), toggle, "Flag");
        slider = GUI::HorizontalSlider(Rect(10, 80, 200, 20), slider, 0.0f, 10.0f);
        text = GUI::TextField(Rect(10, 110, 200, 24), text, 5);
        grid = GUI::SelectionGrid(Rect(10, 140, 200, 60), grid, {"a", "b", "c", "d"}, 2);
        GUI::Box(Rect(300, 10, 50, 50), "");
        // Content 400 high in a window of 100 can scroll by up to 300. Rects up to EndScrollView
        // are in content coordinates.
        scroll = GUI::BeginScrollView(Rect(400, 10, 100, 100), scroll, Rect(0, 0, 80, 400));
        if (GUI::Button(Rect(0, 150, 80, 20), "Deep")) ++scrolledClicks;
        GUI::EndScrollView();
    }
};

class UiImmediateGuiTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tests compute with 640 by 480, both in MoveTo's flip of y and in the pixel indices.
        Screen::SetSize(640, 480);
        panel = GameObject::Create("Gui")->AddComponent<Panel>();
        RunFrames(1);
    }
    // GUI coordinates: y from the top.
    void MoveTo(float x, float y) { Input::SetMousePosition(x, 480.0f - y); }
    // Move, press and release each get their own frame, so the control has the pointer over it
    // before the button goes down.
    void Click(float x, float y) {
        MoveTo(x, y);
        RunFrames(1);
        Input::SetMouseButton(0, true);
        RunFrames(1);
        Input::SetMouseButton(0, false);
        RunFrames(1);
    }
    Panel* panel = nullptr;
};

TEST_F(UiImmediateGuiTest, RunsOncePerEventWithADistinctRepaint) {
    // SetUp has already run a frame, whose events must not be counted.
    panel->seen.clear();
    RunFrames(3);
    EXPECT_EQ(panel->seen[GuiEventType::Repaint], 3);
    EXPECT_EQ(panel->seen[GuiEventType::Layout], 3);
    panel->seen.clear();
    MoveTo(20, 20);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    // Layout + move, Layout + press, Layout + repaint.
    EXPECT_EQ(panel->seen[GuiEventType::Repaint], 1);
    EXPECT_EQ(panel->seen[GuiEventType::Layout], 3);
    EXPECT_EQ(ImmediateGui::eventsLastFrame(), 6);
    Input::SetMouseButton(0, false);
    RunFrames(1);
}

TEST_F(UiImmediateGuiTest, ButtonClicksOnReleaseInsideOnly) {
    Click(20, 20);
    EXPECT_EQ(panel->clicks, 1);
    // Pressed inside, released outside: no click.
    MoveTo(20, 20);
    RunFrames(1);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    MoveTo(300, 300);
    RunFrames(1);
    Input::SetMouseButton(0, false);
    RunFrames(1);
    EXPECT_EQ(panel->clicks, 1);
    // The button that took the press must give up the mouse even when the release is outside it.
    EXPECT_EQ(GUIUtility::hotControl, 0);
    // Disabled GUI takes no clicks.
    GUI::enabled = false;
    Click(20, 20);
    // The switch is global and not part of the panel, so it is set back for the tests that follow.
    GUI::enabled = true;
    EXPECT_EQ(panel->clicks, 1);
}

TEST_F(UiImmediateGuiTest, ToggleSliderGridAndTextField) {
    Click(20, 60);
    EXPECT_TRUE(panel->toggle);
    Click(20, 60);
    EXPECT_FALSE(panel->toggle);

    // The slider is 200 wide and starts at x 10, so 150 along it gives 150 / 200 * 10 = 7.5.
    Click(10 + 150, 90);
    EXPECT_NEAR(panel->slider, 7.5f, 0.01f);

    // Cells are 100 by 30; column 1 of row 1 is index 1 * 2 + 1 = 3.
    Click(10 + 150, 190);   // second row, second column
    EXPECT_EQ(panel->grid, 3);

    Click(20, 120);         // focus the text field
    Input::AddInputString("abcdef");
    RunFrames(1);
    EXPECT_EQ(panel->text, "hiabc");   // at most five characters
    // Characters are handled in order: two backspaces turn hiabc into hia, then x is added.
    Input::AddInputString("\b\bx");
    RunFrames(1);
    EXPECT_EQ(panel->text, "hiax");
    Click(600, 400);        // a click on nothing drops the focus
    Input::AddInputString("zz");
    RunFrames(1);
    EXPECT_EQ(panel->text, "hiax");
}

TEST_F(UiImmediateGuiTest, ScrollViewOffsetsAndClipsItsContent) {
    // The button at y 150 inside the view is below its 100 pixel window: not clickable.
    Click(420, 10 + 150 + 10);
    EXPECT_EQ(panel->scrolledClicks, 0);
    // The pointer has to be over the view for the wheel to scroll it.
    MoveTo(420, 50);
    Input::AddMouseScroll(0, -5);   // scroll down 100 pixels
    RunFrames(1);
    EXPECT_FLOAT_EQ(panel->scroll.y, 100.0f);
    // After scrolling, the button lies at y 60 to 80, inside the window's 10 to 110.
    Click(420, 10 + 150 - 100 + 10);
    EXPECT_EQ(panel->scrolledClicks, 1);
}

TEST_F(UiImmediateGuiTest, RepaintDrawsOverTheScreen) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    RunFrames(1);
    EXPECT_GT(ImmediateGui::drawList().quadCount(), 5);
    // The box at GUI (300..350, 10..60) darkens nothing on black but is drawn; the button is grey.
    const RenderTexture& screen = ScreenBuffer::Get();
    // Rows are stored from the bottom up, so GUI point (15, 15) is in row 465; it lies near the
    // button's top left corner.
    Color32 button = screen.pixels()[static_cast<std::size_t>(480 - 15) * 640 + 15];
    EXPECT_GT(button.r, 40);
    // GUI point (5, 5) is outside the controls and shows the camera's black.
    Color32 outside = screen.pixels()[static_cast<std::size_t>(480 - 5) * 640 + 5];
    EXPECT_EQ(outside.r, 0);
}

} // namespace
