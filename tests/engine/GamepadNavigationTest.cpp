// A controller's held direction as the navigator's key: one press, then repeats after the
// delay at the interval, until let go.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/desktop/GamepadNavigation.h"
#include "engine/ui/UIKeyNavigation.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GamepadNavigationTest : public EngineFixture {};

TEST_F(GamepadNavigationTest, AHeldDirectionRepeatsAfterTheDelay) {
    GamepadNavigation nav;
    GamepadDirections right;
    right.stickX = 0.9f;
    // press marks the frames that should see a new key down. A frame needn't fall on the due time:
    // the repeat due at 0.7 s is seen at 0.71, the first frame after it.
    struct Frame {
        double t;
        bool press;
    };
    // Presses at 0, 0.4, 0.55 and 0.7 s.
    const Frame frames[] = {{0.0, true}, {0.2, false}, {0.39, false}, {0.4, true}, {0.5, false}, {0.55, true}, {0.71, true}};
    for (const Frame& f : frames) {
        nav.Feed(right, f.t);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetKeyDown(UIKeyNavigation::kPadRight), f.press) << f.t;
        EXPECT_TRUE(Input::GetKey(UIKeyNavigation::kPadRight));
        // A repeat may show as a release and a press in one frame, so key up is allowed where a
        // press is expected and nowhere else.
        EXPECT_FALSE(Input::GetKeyUp(UIKeyNavigation::kPadRight) && !f.press) << f.t;
    }
    // Let go before the repeat due at 0.85 s.
    nav.Feed(GamepadDirections{}, 0.8);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(UIKeyNavigation::kPadRight));
    EXPECT_FALSE(Input::GetKey(UIKeyNavigation::kPadRight));
}

TEST_F(GamepadNavigationTest, ThePadAndTheStickPastItsThresholdEachGiveADirection) {
    struct Case {
        GamepadDirections held;
        KeyCode key;
        bool down;
    };
    // The stick values lie on both sides of the threshold: -0.4 gives no key, -0.6 and -0.7 do.
    // Negative y is down, negative x is left.
    GamepadDirections padUp, stickDown, weakLeft, stickLeft;
    padUp.up = true;
    stickDown.stickY = -0.6f;
    weakLeft.stickX = -0.4f;
    stickLeft.stickX = -0.7f;
    const Case cases[] = {{padUp, UIKeyNavigation::kPadUp, true},
                          {stickDown, UIKeyNavigation::kPadDown, true},
                          {weakLeft, UIKeyNavigation::kPadLeft, false},
                          {stickLeft, UIKeyNavigation::kPadLeft, true}};
    for (const Case& c : cases) {
        GamepadNavigation nav;
        nav.Feed(c.held, 1.0);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetKeyDown(c.key), c.down) << KeyCodeName(c.key);
        // Input is shared by the cases, so the held key is dropped and a frame begun before the
        // next one.
        nav.Reset();
        Input::BeginFrame();
    }
}

} // namespace
