// The motion sticks on scripted touches and the mouse: selection by drag direction, release,
// finger ownership and the mouse's single owner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "car/input/motionsStick.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

// The order matters: mSelectedCommand is an index into these lists, and sectors 0 to 3 are up,
// left, down and right on both sticks.
const std::vector<std::string> kLeftCommands = {"Up", "Left", "Down", "Right"};
const std::vector<std::string> kRightCommands = {"Accelerate", "Handbrake", "Reverse", "Boost"};

// Two sticks split the screen into a left and a right half. The force table, the finger owners and
// the count of held areas are static and shared by both, so each test clears them before and
// after.
class MotionsStick : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        // Must come before the sticks are made, because entries or owners left by an earlier test
        // would be taken for theirs.
        motionsStick::ResetShared();
        // The areas are fractions of the screen: on 1280 pixels the left half ends at x = 640.
        left = Stick("MotionsStickLeft", {0.0f, 0.0f, 0.5f, 1.0f}, kLeftCommands);
        right = Stick("MotionsStickRight", {0.5f, 0.0f, 0.5f, 1.0f}, kRightCommands);
        RunFrames(1);
    }
    // Input is global as well. A finger or a button left down here would be a press in the next
    // test.
    void TearDown() override {
        engine::Input::SetTouches({});
        engine::Input::SetMouseButton(0, false);
        motionsStick::ResetShared();
        EngineFixture::TearDown();
    }

    // The names are appended in the given order, which fixes the index each command is selected
    // by.
    static motionsStick* Stick(const char* name, engine::Rect area, const std::vector<std::string>& names) {
        auto* stick = engine::GameObject::Create(name)->AddComponent<motionsStick>();
        stick->effectiveArea = area;
        for (const auto& n : names) stick->commands.push_back({n});
        return stick;
    }

    static engine::Touch Finger(int id, float x, float y, engine::TouchPhase phase) {
        engine::Touch t;
        t.fingerId = id;
        t.position = {x, y};
        t.phase = phase;
        return t;
    }

    // A press at p, then a drag to p + d, one frame each; by touch (finger 0) or by mouse.
    void Drag(bool touch, engine::Vector2 p, engine::Vector2 d) {
        // Press and movement need a frame each, since the stick measures the drag from the point
        // where it saw the press.
        if (touch) {
            engine::Input::SetTouches({Finger(0, p.x, p.y, engine::TouchPhase::Began)});
            RunFrames(1);
            engine::Input::SetTouches({Finger(0, p.x + d.x, p.y + d.y, engine::TouchPhase::Moved)});
        } else {
            engine::Input::SetMousePosition(p.x, p.y);
            engine::Input::SetMouseButton(0, true);
            RunFrames(1);
            engine::Input::SetMousePosition(p.x + d.x, p.y + d.y);
        }
        RunFrames(1);
    }
    // An ended touch is shown for one frame, so that its owner can let go, and is then removed
    // from the list. For the mouse the list was empty already.
    void Lift(bool touch, engine::Vector2 at) {
        if (touch) engine::Input::SetTouches({Finger(0, at.x, at.y, engine::TouchPhase::Ended)});
        else engine::Input::SetMouseButton(0, false);
        RunFrames(1);
        engine::Input::SetTouches({});
    }

    // Counts the entries that read as active; the force itself is thrown away.
    static int ActiveCount(const std::vector<std::string>& names) {
        int n = 0;
        Vector3 force;
        for (const auto& name : names) n += motionsStick::getForceActive(name, force) ? 1 : 0;
        return n;
    }

    motionsStick* left = nullptr;
    motionsStick* right = nullptr;
};

// The drag has y up but the stored angle has y down, so a drag up gives -pi/2. A drag of 19 pixels
// selects nothing and 40 does, and an exact diagonal belongs to neither neighbour.
TEST_F(MotionsStick, DragDirectionSelectsTheCommandOfItsSector) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        const char* what;
        engine::Vector2 drag;   // screen pixels, y up
        int selected;
        float angle;            // of the active entry: GUI offset from the label, y down
    } cases[] = {
        {"inside the inner radius", {0, 19}, -1, 0},
        {"up", {0, 40}, 0, -kPi / 2},
        {"left", {-40, 0}, 1, kPi},
        {"down", {0, -40}, 2, kPi / 2},
        {"right", {40, 0}, 3, 0},
        {"on the up-right border", {40, 40}, -1, 0},
    };
    for (bool touch : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (touch ? " by touch" : " by mouse"));
            // The middle of the left half, so a drag of 40 pixels any way stays in the left
            // stick's area.
            const engine::Vector2 press{320, 360};
            Drag(touch, press, c.drag);
            EXPECT_TRUE(left->mMouseDown);
            EXPECT_EQ(left->mSelectedCommand, c.selected);
            EXPECT_EQ(ActiveCount(kLeftCommands), c.selected < 0 ? 0 : 1);
            if (c.selected >= 0) {
                Vector3 force;
                ASSERT_TRUE(motionsStick::getForceActive(kLeftCommands[static_cast<std::size_t>(c.selected)], force));
                EXPECT_NEAR(force.x, 10.0f, 1e-3f) << "40 px out, the label 30 px out";
                // Sine and cosine are compared in place of the angle, because pi and -pi are the
                // same direction and the left drag may give either.
                EXPECT_NEAR(std::cos(force.y), std::cos(c.angle), 1e-4f);
                EXPECT_NEAR(std::sin(force.y), std::sin(c.angle), 1e-4f);
            }
            EXPECT_EQ(ActiveCount(kRightCommands), 0);
            Lift(touch, press + c.drag);
            EXPECT_FALSE(left->mMouseDown);
            // The count must be back to zero after each release, or the next case would start with
            // an area still held.
            EXPECT_EQ(motionsStick::capturedAreas, 0);
        }
    }
}

TEST_F(MotionsStick, ReleaseZeroesTheEntriesInItsOwnFrameStep) {
    // x = 900 lies in the right half, and 40 pixels up select its first command, Accelerate.
    Drag(false, {900, 360}, {0, 40});
    Vector3 force;
    ASSERT_TRUE(motionsStick::getForceActive("Accelerate", force));
    // The GUI pass of an idle stick writes nothing, so the zeroes come from the frame step.
    Lift(false, {900, 400});
    EXPECT_EQ(ActiveCount(kRightCommands), 0);
    EXPECT_EQ(motionsStick::getForceInput("Accelerate"), Vector3::zero());
    EXPECT_EQ(right->mSelectedCommand, -1);
    EXPECT_FALSE(motionsStick::activeControl);
}

TEST_F(MotionsStick, EachStickKeepsItsOwnFinger) {
    using P = engine::TouchPhase;
    // Both fingers land in the same frame, one on each side of x = 640, and each stick must take
    // the one in its own area.
    engine::Input::SetTouches({Finger(0, 200, 300, P::Began), Finger(1, 1000, 300, P::Began)});
    RunFrames(1);
    EXPECT_TRUE(left->mMouseDown);
    EXPECT_TRUE(right->mMouseDown);
    EXPECT_EQ(left->myFingerId, 0);
    EXPECT_EQ(right->myFingerId, 1);
    EXPECT_EQ(motionsStick::capturedAreas, 2);

    // A third finger in a held area, and ids outside the table, are not taken.
    engine::Input::SetTouches({Finger(0, 200, 340, P::Moved), Finger(1, 1000, 340, P::Moved),
                               Finger(2, 300, 300, P::Began), Finger(12, 400, 300, P::Began),
                               Finger(-1, 1100, 300, P::Began)});
    // Finger 2 starts inside the left area, but that stick already has finger 0, so its slot stays
    // empty. The two held fingers moved 40 pixels up, which selects command 0 on both sticks.
    RunFrames(1);
    EXPECT_EQ(left->myFingerId, 0);
    EXPECT_EQ(right->myFingerId, 1);
    EXPECT_FALSE(motionsStick::fingers[2]);
    EXPECT_EQ(motionsStick::fingers[0].get(), left);
    EXPECT_EQ(motionsStick::fingers[1].get(), right);
    EXPECT_EQ(left->mSelectedCommand, 0);
    EXPECT_EQ(right->mSelectedCommand, 0);

    // The left finger ends: only the left stick lets go.
    engine::Input::SetTouches({Finger(0, 200, 340, P::Ended), Finger(1, 1000, 340, P::Stationary)});
    // The count falls from 2 to 1 and slot 0 is freed, while finger 1 keeps its stick although it
    // did not move.
    RunFrames(1);
    EXPECT_FALSE(left->mMouseDown);
    EXPECT_TRUE(right->mMouseDown);
    EXPECT_FALSE(motionsStick::fingers[0]);
    EXPECT_EQ(motionsStick::capturedAreas, 1);
}

TEST_F(MotionsStick, TheMouseHasOneOwnerAndYieldsToTouches) {
    Drag(false, {300, 360}, {0, 40});
    ASSERT_TRUE(left->mMouseDown);
    // Dragged into the other half, the pointer still belongs to the left stick.
    engine::Input::SetMousePosition(900, 360);
    // The button stayed down all along, so ownership from the press decides and not the place of
    // the pointer.
    RunFrames(2);
    EXPECT_TRUE(left->mMouseDown);
    EXPECT_FALSE(right->mMouseDown);
    engine::Input::SetMouseButton(0, false);
    RunFrames(1);

    // With a finger on the screen (in neither stick's hold) the mouse does nothing.
    engine::Input::SetTouches({Finger(5, 640, 800, engine::TouchPhase::Stationary)});
    // This press falls in the right stick's area and would be taken if no finger were on the
    // screen.
    engine::Input::SetMousePosition(900, 360);
    engine::Input::SetMouseButton(0, true);
    RunFrames(2);
    EXPECT_FALSE(right->mMouseDown);
    EXPECT_FALSE(left->mMouseDown);
}

TEST_F(MotionsStick, BadPositionsAndAnEmptyScreenTakeNothing) {
    const float nan = std::nanf("");
    // Comparisons with NaN are false, so a test written as "outside, then reject" would let it in.
    // The huge values check that a finite position far off the screen is refused too.
    engine::Input::SetTouches({Finger(0, nan, 300, engine::TouchPhase::Began), Finger(3, 1e30f, -1e30f, engine::TouchPhase::Began)});
    RunFrames(1);
    EXPECT_FALSE(left->mMouseDown);
    EXPECT_FALSE(right->mMouseDown);
    engine::Input::SetTouches({});
    // A position cannot be made a fraction of an empty screen, as 0 / 0 is NaN. SetUp restores the
    // size for the next test of this fixture.
    engine::Screen::SetSize(0, 0);
    engine::Input::SetMousePosition(0, 0);
    engine::Input::SetMouseButton(0, true);
    RunFrames(1);
    EXPECT_FALSE(left->mMouseDown);
    EXPECT_FALSE(right->mMouseDown);
}

TEST(MotionsStickTable, AMissingEntryReadsInactive) {
    motionsStick::ResetShared();
    // The sevens show that a miss leaves the caller's vector untouched, while getForceInput
    // returns zero for the same name.
    Vector3 force(7, 7, 7);
    EXPECT_FALSE(motionsStick::getForceActive("Nowhere", force));
    EXPECT_EQ(force, Vector3(7, 7, 7));
    EXPECT_EQ(motionsStick::getForceInput("Nowhere"), Vector3::zero());
}

} // namespace
