/*
 * Drives FingerGestures with scripted touches, or with the mouse, and checks the gestures it
 * reports. SetUp subscribes a lambda to each event under test; discrete events are appended as
 * words to log_, while repeated ones are counted or summed. A test plays its stroke through Step,
 * one frame per call, and then compares the log and the totals. Frame length matters as much as
 * position, since the speed of a stroke decides whether it is a swipe.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/gestures/FingerGestures.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;
using uitest::MakeTouch;

namespace {

class UiGestureTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The lambdas capture this, so the tokens are held by the fixture itself, next to the
        // fields the lambdas write to.
        tokens.push_back(FingerGestures::OnFingerDown.Subscribe([this](int i, Vector2) { log_.push_back("down" + std::to_string(i)); }));
        tokens.push_back(FingerGestures::OnFingerUp.Subscribe([this](int i, Vector2, float) { log_.push_back("up" + std::to_string(i)); }));
        tokens.push_back(FingerGestures::OnFingerTap.Subscribe([this](int, Vector2) { log_.push_back("tap"); }));
        tokens.push_back(FingerGestures::OnFingerMoveBegin.Subscribe([this](int, Vector2) { log_.push_back("moveBegin"); }));
        // Moves are counted and not logged; one entry per frame would bury the order of the begin
        // and end events.
        tokens.push_back(FingerGestures::OnFingerMove.Subscribe([this](int, Vector2) { ++moves; }));
        tokens.push_back(FingerGestures::OnFingerMoveEnd.Subscribe([this](int, Vector2) { log_.push_back("moveEnd"); }));
        tokens.push_back(FingerGestures::OnFingerDragBegin.Subscribe([this](int, Vector2, Vector2 start) {
            log_.push_back("dragBegin");
            dragStart = start;
        }));
        // Deltas are added up, so a test can check the whole distance without depending on how it
        // was split over frames.
        tokens.push_back(FingerGestures::OnFingerDragMove.Subscribe([this](int, Vector2, Vector2 d) { dragTotal += d; }));
        tokens.push_back(FingerGestures::OnFingerDragEnd.Subscribe([this](int, Vector2) { log_.push_back("dragEnd"); }));
        tokens.push_back(FingerGestures::OnFingerSwipe.Subscribe([this](int, Vector2, FingerSwipeDirection d, float v) {
            log_.push_back("swipe");
            swipe = d;
            velocity = v;
        }));
        tokens.push_back(FingerGestures::OnPinchBegin.Subscribe([this](Vector2, Vector2) { log_.push_back("pinchBegin"); }));
        tokens.push_back(FingerGestures::OnPinchMove.Subscribe([this](Vector2, Vector2, float d) { pinch += d; }));
        tokens.push_back(FingerGestures::OnPinchEnd.Subscribe([this](Vector2, Vector2) { log_.push_back("pinchEnd"); }));
    }
    // The fixed 0.02 seconds per step make stroke times exact: three steps last 0.06 seconds.
    void Step(std::vector<Touch> touches) {
        Input::SetTouches(touches);
        RunFrames(1, 0.02);
    }
    std::vector<EventToken> tokens;
    std::vector<std::string> log_;
    int moves = 0;
    Vector2 dragStart, dragTotal;
    FingerSwipeDirection swipe = FingerSwipeDirection::None;
    float velocity = 0;
    float pinch = 0;
};

TEST_F(UiGestureTest, TapIsDownThenUpInPlace) {
    Step({MakeTouch(100, 100, TouchPhase::Began)});
    // The finger comes up 2 pixels from where it went down, which still counts as a tap.
    Step({MakeTouch(102, 100, TouchPhase::Ended)});
    Step({});
    EXPECT_EQ(log_, (std::vector<std::string>{"down0", "up0", "tap"}));
}

TEST_F(UiGestureTest, SlowStrokeMovesAndDragsWithoutASwipe) {
    Step({MakeTouch(100, 100, TouchPhase::Began)});
    // Thirty steps of 4 pixels cover 120 pixels in 0.6 seconds, or 200 pixels a second, a tenth of
    // the speed in the swipe test.
    for (int i = 1; i <= 30; ++i) Step({MakeTouch(100.0f + 4.0f * i, 100, TouchPhase::Moved)});
    Step({MakeTouch(220, 100, TouchPhase::Ended)});
    Step({});
    // The ends come in reverse order of the beginnings: the drag closes first, then the move, then
    // the finger goes up.
    EXPECT_EQ(log_, (std::vector<std::string>{"down0", "moveBegin", "dragBegin", "dragEnd", "moveEnd", "up0"}));
    EXPECT_GT(moves, 25);
    // The reported start is where the finger went down, not where the drag was recognised.
    EXPECT_EQ(dragStart, Vector2(100, 100));
    EXPECT_NEAR(dragTotal.x + 8.0f, 120.0f, 0.01f);   // the first 8 pixels began the drag
}

TEST_F(UiGestureTest, QuickStrokeIsASwipeInItsDirection) {
    Step({MakeTouch(300, 300, TouchPhase::Began)});
    // Screen y grows upwards, so a falling y is a stroke downwards.
    Step({MakeTouch(300, 240, TouchPhase::Moved)});
    Step({MakeTouch(300, 180, TouchPhase::Moved)});
    Step({MakeTouch(300, 180, TouchPhase::Ended)});
    EXPECT_EQ(swipe, FingerSwipeDirection::Down);
    // Velocity is the 120 pixels travelled over the three steps after the finger went down: 120 /
    // 0.06 = 2000.
    EXPECT_NEAR(velocity, 120.0f / 0.06f, 1.0f);
}

TEST_F(UiGestureTest, TwoFingersSpreadingPinchOutwards) {
    Step({MakeTouch(100, 100, TouchPhase::Began, 0), MakeTouch(200, 100, TouchPhase::Began, 1)});
    // Each step moves both fingers 5 pixels apart, so the gap grows by 10 a step, from 100 to 150.
    for (int i = 1; i <= 5; ++i)
        Step({MakeTouch(100.0f - 5 * i, 100, TouchPhase::Moved, 0), MakeTouch(200.0f + 5 * i, 100, TouchPhase::Moved, 1)});
    // Finger 1 stays at 225 while finger 0 lifts at 75, so this step adds nothing to the pinch.
    Step({MakeTouch(75, 100, TouchPhase::Ended, 0), MakeTouch(225, 100, TouchPhase::Moved, 1)});
    Step({MakeTouch(225, 100, TouchPhase::Ended, 1)});
    // The log also holds the events of the single fingers, so the pinch entries are searched for
    // and the list is not compared whole.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "pinchBegin"), log_.end());
    EXPECT_NE(std::find(log_.begin(), log_.end(), "pinchEnd"), log_.end());
    EXPECT_NEAR(pinch, 40.0f, 0.01f);   // it begins after the first 10 of the 50 pixels
}

TEST_F(UiGestureTest, MouseActsAsFingerZeroWhenNoTouch) {
    Input::SetMousePosition(50, 50);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    Input::SetMouseButton(0, false);
    RunFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"down0", "up0", "tap"}));
}

} // namespace
