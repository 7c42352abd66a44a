/*
 * Feeds mouse, touch and typed input into a canvas scene and checks which handlers answer, and in
 * what order. Input is only recorded when it is set; the frame run after it delivers it, so each
 * step sets the input, runs a frame and then looks at the results. The scene also gets a frame
 * before its first input. Handlers report through the shared g_calls list, through counters or
 * through their own fields. Positions given to the Add helpers count from the screen's centre,
 * (400, 300), with y growing the same way as the pointer's y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasInputField.h"
#include "engine/canvas/CanvasToggle.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "support/CanvasFixture.h"

using namespace engine;

namespace {

// One list for all Recorder objects, so that the order of calls across objects can be compared. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_calls;

class Recorder : public Behaviour, public PointerClickHandler, public SelectHandler, public DeselectHandler {
public:
    void OnPointerClick(const PointerEvent&) override { g_calls.push_back("click " + gameObject()->name()); }
    void OnSelect(const PointerEvent&) override { g_calls.push_back("select " + gameObject()->name()); }
    void OnDeselect(const PointerEvent&) override { g_calls.push_back("deselect " + gameObject()->name()); }
};

class CanvasEventTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        g_calls.clear();
    }
    // The subscription keeps the clicks pointer, so the counter must stay alive for as long as
    // input can still reach the button. The token goes into the fixture's list to hold the
    // subscription for the rest of the test.
    CanvasButton* Button(const std::string& name, Vector2 pos, int* clicks) {
        auto* img = AddImage(name, {100, 40}, pos, Color::white());
        auto* b = img->gameObject()->AddComponent<CanvasButton>();
        tokens.push_back(b->onClick.Subscribe([clicks] { ++*clicks; }));
        return b;
    }
    std::vector<EventToken> tokens;
};

TEST_F(CanvasEventTest, ClickReachesOnlyTheUpperButtonAndNeedsTheReleaseOverIt) {
    int lower = 0, upper = 0;
    Button("Lower", {}, &lower);
    // Same place and size as the lower button, but added later and so in front of it.
    Button("Upper", {}, &upper);
    RunFrames(1);
    Tap(400, 300);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    // Pressed over the button and released at (10, 10), away from it: no click is counted.
    PressRelease({400, 300}, {10, 10});
    EXPECT_EQ(upper, 1);
}

TEST_F(CanvasEventTest, NonInteractableButtonStaysSilentWhileAnotherHandlerClicks) {
    int clicks = 0;
    auto* b = Button("Button", {}, &clicks);
    b->gameObject()->AddComponent<Recorder>();
    // The flag silences the button component, not its object: the Recorder beside it still gets
    // the click.
    b->interactable = false;
    RunFrames(1);
    Tap(400, 300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"click Button"});
}

TEST_F(CanvasEventTest, PressSelectsDeselectingFirstAndPressOnNothingClears) {
    // With x offsets of -200 and 200, the images are centred on screen x 200 and 600.
    auto* a = AddImage("A", {100, 40}, {-200, 0}, Color::white());
    a->gameObject()->AddComponent<CanvasButton>();
    a->gameObject()->AddComponent<Recorder>();
    auto* b = AddImage("B", {100, 40}, {200, 0}, Color::white());
    b->gameObject()->AddComponent<CanvasButton>();
    b->gameObject()->AddComponent<Recorder>();
    RunFrames(1);
    Tap(200, 300);
    EXPECT_EQ(events->selectedObject(), a->gameObject());
    // Drops the calls made while A was tapped, so that the list below holds those of the next
    // press alone.
    g_calls.clear();
    Input::SetMousePosition(600, 300);
    // The button is pressed but not yet released, so the expected list has no click: selection
    // changes on the press.
    Input::SetMouseButton(0, true);
    RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"deselect A", "select B"}));
    Input::SetMouseButton(0, false);
    RunFrames(1);
    // The images span y 280..320, so a tap at y 550 hits nothing and clears the selection.
    Tap(400, 550);
    EXPECT_EQ(events->selectedObject(), nullptr);
}

TEST_F(CanvasEventTest, RaycastAllIsFrontFirstAcrossCanvases) {
    auto* front = AddCanvas(5);
    auto* back = AddImage("Back", {100, 100}, {}, Color::white());
    auto* top = AddImage("Top", {100, 100}, {}, Color::white(), front->gameObject());
    auto* mid = AddImage("Mid", {100, 100}, {}, Color::white());
    // As the last child of the front canvas it would lead the list if it were a raycast target.
    auto* noTarget = AddImage("NoTarget", {100, 100}, {}, Color::white(), front->gameObject());
    noTarget->raycastTarget = false;
    RunFrames(1);
    std::vector<RaycastResult> hits;
    events->RaycastAll(PointerEvent{-1, {400, 300}}, hits);
    std::vector<GameObject*> order;
    for (auto& h : hits) order.push_back(h.gameObject);
    // The canvas made with 5 comes first although Mid was added after Top; within the other
    // canvas, the later sibling Mid comes before Back.
    EXPECT_EQ(order, (std::vector<GameObject*>{top->gameObject(), mid->gameObject(), back->gameObject()}));
}

TEST_F(CanvasEventTest, TouchClicksLikeTheMouseAndTogglesAndFieldsAnswer) {
    int clicks = 0;
    // The three controls lie 200 apart, at screen y 500, 300 and 100, so each touch below can
    // reach just one of them.
    Button("Button", {0, 200}, &clicks);
    auto* toggleImg = AddImage("Toggle", {100, 40}, {0, 0}, Color::white());
    auto* toggle = toggleImg->gameObject()->AddComponent<CanvasToggle>();
    std::vector<bool> changes;
    tokens.push_back(toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); }));
    auto* fieldImg = AddImage("Field", {100, 40}, {0, -200}, Color::white());
    auto* field = fieldImg->gameObject()->AddComponent<CanvasInputField>();
    RunFrames(1);

    TouchTap(400, 500, 3);
    EXPECT_EQ(clicks, 1);
    TouchTap(400, 300);
    TouchTap(400, 300);
    // The toggle starts off, so two taps report true and then false.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    TouchTap(400, 100);
    EXPECT_TRUE(field->isFocused());
    // The backspace inside the string removes the b typed before it, which leaves "ac".
    Input::AddInputString("ab\bc");
    RunFrames(1);
    EXPECT_EQ(field->text, "ac");
    // Taking the selection away also ends the field's focus, so the x typed afterwards is not
    // added.
    events->SetSelectedObject(nullptr);
    EXPECT_FALSE(field->isFocused());
    Input::AddInputString("x");
    RunFrames(1);
    EXPECT_EQ(field->text, "ac");
}

} // namespace

namespace {

class DragRecorder : public Behaviour, public DragHandler {
public:
    std::vector<Vector2> deltas;
    void OnDrag(const PointerEvent& e) override { deltas.push_back(e.delta); }
};

TEST_F(CanvasEventTest, DragsReachThePressedObjectsHandlerWithTheirMovement) {
    auto* handle = AddImage("Handle", {60, 60}, {}, Color::white());
    // Covers the middle of the handle, so the press lands on an object without a drag handler and
    // the drag has to reach the parent's.
    auto* inner = AddImage("Inner", {20, 20}, {}, Color::white(), handle->gameObject());
    auto* recorder = handle->gameObject()->AddComponent<DragRecorder>();
    // Sits at (700, 500), where the pointer goes during the drag, to show that the object under
    // the pointer does not take the drag over.
    auto* other = AddImage("Elsewhere", {60, 60}, {300, 200}, Color::white())->gameObject()->AddComponent<DragRecorder>();
    (void)inner;
    RunFrames(1);
    Input::SetMousePosition(400, 300);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    EXPECT_TRUE(recorder->deltas.empty());
    RunFrames(1);   // held still: no drag
    EXPECT_TRUE(recorder->deltas.empty());
    // Leaving the handle keeps the drag on it; the release frame's movement counts too.
    Input::SetMousePosition(700, 500);
    RunFrames(1);
    Input::SetMousePosition(690, 520);
    Input::SetMouseButton(0, false);
    RunFrames(1);
    // The button is up by now, so this movement must not add a third delta.
    Input::SetMousePosition(100, 100);
    RunFrames(1);
    ASSERT_EQ(recorder->deltas.size(), 2u);
    // Exact comparison is fine here: the deltas are differences of small whole numbers, such as
    // 700 - 400, which a float holds exactly.
    EXPECT_EQ(recorder->deltas[0].x, 300.0f);
    EXPECT_EQ(recorder->deltas[0].y, 200.0f);
    EXPECT_EQ(recorder->deltas[1].x, -10.0f);
    EXPECT_EQ(recorder->deltas[1].y, 20.0f);
    EXPECT_TRUE(other->deltas.empty());
}

} // namespace
