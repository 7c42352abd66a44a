/*
 * Feeds made-up touches and mouse states through Input, runs engine frames and checks which
 * messages the widgets of a small UI scene receive. Recorder turns those messages into a list, so
 * a test can compare their order as well as their number. A test builds its scene, runs frames to
 * settle it, sets input, runs frames again and then reads the recorder or the panel. A widget at
 * the scene's origin lies at screen point (640, 360) and one scene unit is one pixel, from which
 * the touch positions are worked out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIDraggablePanel.h"

using namespace engine;
using uitest::MakeTouch;

namespace {

class Recorder : public Behaviour {
public:
    std::vector<std::string> events;
    // Drags are kept apart from events, so an expected message sequence need not allow for them.
    std::vector<Vector2> drags;
    Recorder() {
        RegisterMessage("OnPress", &Recorder::Press);
        RegisterMessage("OnClick", &Recorder::Click);
        RegisterMessage("OnDrag", &Recorder::Drag);
        RegisterMessage("OnSelect", &Recorder::Select);
    }
    void Press(bool p) { events.push_back(p ? "OnPress(true)" : "OnPress(false)"); }
    void Click() { events.push_back("OnClick"); }
    void Drag(Vector2 d) { drags.push_back(d); }
    void Select(bool s) { events.push_back(s ? "OnSelect(true)" : "OnSelect(false)"); }
};

class UiEventTest : public EngineFixture {
protected:
    // Began and Ended get a frame each, so the press and the release are seen as separate states.
    // The last frame, with an empty list, leaves no finger behind for the next step of the test.
    void Tap(float x, float y) {
        Input::SetTouches({MakeTouch(x, y, TouchPhase::Began)});
        RunFrames(1);
        Input::SetTouches({MakeTouch(x, y, TouchPhase::Ended)});
        RunFrames(1);
        Input::SetTouches({});
        RunFrames(1);
    }
};

TEST_F(UiEventTest, TapOnButtonPressesAndClicksItNotTheWidgetBehind) {
    uitest::Scene ui;
    auto* back = uitest::Scene::Button(ui.root, "Back", {0, 0, 0}, {400, 300}, 1)->gameObject()->AddComponent<Recorder>();
    auto* front = uitest::Scene::Button(ui.root, "Front", {0, 0, 0}, {200, 80}, 5)->gameObject()->AddComponent<Recorder>();
    RunFrames(1);

    Tap(640, 360);

    // Selection comes between press and release, and the click comes last, after the release.
    std::vector<std::string> expected{"OnPress(true)", "OnSelect(true)", "OnPress(false)", "OnClick"};
    EXPECT_EQ(front->events, expected);
    EXPECT_TRUE(back->events.empty());
    EXPECT_EQ(UICamera::selectedObject(), front->gameObject());
}

// A back button that closes its screen at once: the screen's event camera goes with it.
class ClosesItsScreen : public Behaviour {
public:
    Ref<GameObject> screen;
    int clicks = 0;
    ClosesItsScreen() { RegisterMessage("OnClick", &ClosesItsScreen::Click); }
    void Click() {
        ++clicks;
        DestroyImmediate(screen.get());
    }
};

TEST_F(UiEventTest, AClickThatDestroysTheEventCameraEndsItsFrameSafely) {
    uitest::Scene ui;
    // DestroyImmediate leaves a raw pointer dangling, while a Ref can still be tested afterwards
    // and then reads false.
    const Ref<GameObject> screen(ui.root);
    auto* closer = uitest::Scene::Button(ui.root, "Back", {0, 0, 0}, {200, 80}, 1)->gameObject()->AddComponent<ClosesItsScreen>();
    closer->screen = ui.root;
    const Ref<ClosesItsScreen> button(closer);
    RunFrames(1);
    Input::SetMousePresent(true);
    Input::SetMousePosition(640, 360);
    // The mouse rests over the button for a frame before it is pressed, so hovering and pressing
    // are separate steps.
    RunFrames(1);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    Input::SetMouseButton(0, false);
    // The click handler destroys the screen while the release is being handled; the second frame
    // runs with the camera already gone.
    RunFrames(2);
    EXPECT_FALSE(screen);
    EXPECT_FALSE(button);
}

TEST_F(UiEventTest, TapOutsideTheFrontButtonReachesTheOneBehind) {
    uitest::Scene ui;
    auto* back = uitest::Scene::Button(ui.root, "Back", {0, 0, 0}, {400, 300}, 1)->gameObject()->AddComponent<Recorder>();
    auto* front = uitest::Scene::Button(ui.root, "Front", {0, 0, 0}, {200, 80}, 5)->gameObject()->AddComponent<Recorder>();
    RunFrames(1);

    // Back reaches 200 pixels from the centre and Front only 100, so an offset of 150 falls
    // between the two edges.
    Tap(640 + 150, 360);   // inside Back only

    EXPECT_TRUE(front->events.empty());
    // ASSERT stops the test here, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(back->events.empty());
    EXPECT_EQ(back->events.back(), "OnClick");
}

TEST_F(UiEventTest, WidgetClippedOutOfItsPanelIsNotHit) {
    uitest::Scene ui;
    auto* clipGo = uitest::Scene::Child(ui.root, "Clip", {0, 0, 0}, {1, 1, 1});
    auto* panel = clipGo->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::HardClip;
    // The window is given as centre and size, so it reaches 100 to each side. Inside covers x -40
    // to 40, Outside 260 to 340.
    panel->clipRange = Vector4(0, 0, 200, 200);
    auto* inside = uitest::Scene::Button(clipGo, "Inside", {0, 0, 0}, {80, 80}, 1)->gameObject()->AddComponent<Recorder>();
    auto* outside = uitest::Scene::Button(clipGo, "Outside", {300, 0, 0}, {80, 80}, 1)->gameObject()->AddComponent<Recorder>();
    RunFrames(1);

    Tap(640 + 300, 360);
    Tap(640, 360);

    EXPECT_TRUE(outside->events.empty());
    ASSERT_FALSE(inside->events.empty());
    EXPECT_EQ(inside->events.back(), "OnClick");
}

TEST_F(UiEventTest, DisabledEventCamerasDeliverNothing) {
    uitest::Scene ui;
    auto* front = uitest::Scene::Button(ui.root, "Front", {0, 0, 0}, {200, 80}, 5)->gameObject()->AddComponent<Recorder>();
    RunFrames(1);
    ui.events->SetEnabled(false);

    Tap(640, 360);
    EXPECT_TRUE(front->events.empty());

    // The same tap works once the camera is enabled again, so the empty list above came from the
    // switch and not from a missed position.
    ui.events->SetEnabled(true);
    Tap(640, 360);
    EXPECT_FALSE(front->events.empty());
}

TEST_F(UiEventTest, DragSendsDeltasOnceBeyondTheThresholdAndNoClick) {
    uitest::Scene ui;
    auto* front = uitest::Scene::Button(ui.root, "Front", {0, 0, 0}, {200, 80}, 5)->gameObject()->AddComponent<Recorder>();
    RunFrames(1);

    Input::SetTouches({MakeTouch(640, 360, TouchPhase::Began)});
    RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::SetTouches({MakeTouch(640, 360 + 10.0f * i, TouchPhase::Moved)});
        RunFrames(1);
    }
    Input::SetTouches({MakeTouch(640, 420, TouchPhase::Ended)});
    RunFrames(1);

    // Below the 40 pixel threshold nothing is dragged; the first drag carries the whole way so far.
    ASSERT_EQ(front->drags.size(), 2u);
    // Moves of 10 to 40 pixels send nothing, so exactly 40 is not yet beyond the threshold. Both
    // drags happen at y 410 and 420, past the button's top edge at 400, and still go to the button
    // that was pressed.
    EXPECT_FLOAT_EQ(front->drags[0].y, 50.0f);
    EXPECT_FLOAT_EQ(front->drags[1].y, 10.0f);
    float total = 0;
    for (auto d : front->drags) total += d.y;
    EXPECT_FLOAT_EQ(total, 60.0f);
    EXPECT_EQ(std::count(front->events.begin(), front->events.end(), "OnClick"), 0);
}

TEST_F(UiEventTest, ScrollViewDraggedPastItsBoundsSpringsBack) {
    uitest::Scene ui;
    auto* viewGo = uitest::Scene::Child(ui.root, "View", {0, 0, 0}, {1, 1, 1});
    auto* panel = viewGo->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::HardClip;
    panel->clipRange = Vector4(0, 0, 200, 200);
    auto* drag = viewGo->AddComponent<UIDraggablePanel>();
    drag->scale = Vector3(0, 1, 0);
    for (int i = 0; i < 5; ++i) {
        // Row centres run from y 50 down to -350, so the content spans 100 to -400: 500 high
        // behind a window of 200, with its top level with the window's top.
        auto* row = uitest::Scene::Button(viewGo, "Row" + std::to_string(i), {0, 50.0f - 100.0f * i, 0}, {180, 100}, 1);
        // The touch lands on a row, not on the view, so the rows need this component to hand their
        // drags to the panel.
        row->gameObject()->AddComponent<UIDragPanelContents>();
    }
    RunFrames(2);
    ASSERT_NEAR(drag->bounds().max().y, 100.0f, 0.01f);

    // Pull the content down by 160 pixels: its top leaves the window.
    Input::SetTouches({MakeTouch(640, 400, TouchPhase::Began)});
    RunFrames(1);
    for (int i = 1; i <= 4; ++i) {
        Input::SetTouches({MakeTouch(640, 400 - 40.0f * i, TouchPhase::Moved)});
        RunFrames(1);
    }
    EXPECT_NEAR(viewGo->transform()->localPosition().y, -160.0f, 0.01f);
    // The clip window moves against the transform by the same amount, -160 + 160 = 0, so it stays
    // in place on the screen while the content slides beneath it.
    EXPECT_NEAR(panel->clipRange.y, 160.0f, 0.01f);
    Input::SetTouches({MakeTouch(640, 240, TouchPhase::Ended)});
    RunFrames(1);
    Input::SetTouches({});

    // The release starts the return, which takes time; the wider tolerance below allows for a
    // spring that is still settling.
    RunSeconds(2.0);
    EXPECT_NEAR(viewGo->transform()->localPosition().y, 0.0f, 0.05f);
    EXPECT_NEAR(panel->clipRange.y, 0.0f, 0.05f);
}

} // namespace

namespace {

TEST_F(UiEventTest, EngineBoxCollidersTakeTouchesToo) {
    uitest::Scene ui;
    // With false as the last argument the BoxCollider added below is what takes the touch, as the
    // second tap shows once it is disabled.
    auto* w = uitest::Scene::Button(ui.root, "Physics", {0, 0, 0}, {200, 80}, 5, false);
    auto* box = w->gameObject()->AddComponent<BoxCollider>();
    box->SetSize(Vector3(1, 1, 0));
    auto* rec = w->gameObject()->AddComponent<Recorder>();
    RunFrames(1);
    Tap(640, 360);
    ASSERT_FALSE(rec->events.empty());
    EXPECT_EQ(rec->events.back(), "OnClick");
    box->SetEnabled(false);
    // Cleared so that the final comparison sees the second tap alone.
    rec->events.clear();
    Tap(640, 360);
    // Only losing the selection reaches it now.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"OnSelect(false)"}));
}

} // namespace
