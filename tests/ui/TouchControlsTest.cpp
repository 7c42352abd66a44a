// The on-screen stick and steering wheel, pressed, dragged and released through touches that
// the event camera raycasts: output, knob, double taps, the fades and bad touch points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UITexture.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/UIJoystick.h"
#include "ui/UISteering.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Counts the double-tap messages that a stick sends to its object.
// DoubleTapsWithinTheWindowSendTheMessage adds one to the root.
class Receiver : public engine::Behaviour {
public:
    int taps = 0;
    // Messages are looked up by string, so the name registered here must equal the one the test
    // puts in doubleTabMethodeName, or the count stays at 0.
    Receiver() { RegisterMessage("OnDoubleTap", &Receiver::OnDoubleTap); }
    void OnDoubleTap() { ++taps; }
};

// Builds a stick or a wheel under the UI root and drives it with one scripted finger. Points are
// offsets from the screen's centre with y upwards. Each of Down, Move and Up runs one frame, so an
// expectation right after a call sees that touch already handled.
class TouchControls : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        // The shortest Move in these tests covers 20 units, so each one is well past this
        // threshold and counts as a drag.
        ui->events->touchDragThreshold = 4.0f;   // as the driving HUD's
    }
    // A touch area of 400 x 400 at the root's centre with a base and a knob picture.
    UIJoystick* MakeStick(bool centerOnPress = true) {
        GameObject* area = uitest::Scene::Child(ui->root, "StickArea", {}, {1, 1, 1});
        area->AddComponent<engine::UIBoxCollider>()->size = Vector3(400, 400, 0);
        GameObject* base = uitest::Scene::Child(area, "Base", {}, {1, 1, 1});
        plate = uitest::Scene::Button(base, "Plate", {}, {80, 80}, 1, false);
        GameObject* knob = uitest::Scene::Child(base, "Knob", {}, {1, 1, 1});
        cap = uitest::Scene::Button(knob, "Cap", {}, {30, 30}, 2, false);
        // The fields are filled in before any frame runs. Each test then runs at least one frame
        // before the first press.
        auto* stick = area->AddComponent<UIJoystick>();
        stick->target = knob->transform();
        stick->centerOnPress = centerOnPress;
        stick->widgetsToFade = {plate, cap};
        // Only the base is recentred. The knob is its child and travels with it, so the knob's
        // local position is its offset from the base's centre.
        stick->widgetsToCenter = {base->transform()};
        return stick;
    }
    // The mode decides what a press does to the angle and how drags change it; TheWheelInEveryMode
    // has the numbers for 0, 1 and 2.
    UISteering* MakeWheel(int mode) {
        GameObject* area = uitest::Scene::Child(ui->root, "WheelArea", {}, {1, 1, 1});
        area->AddComponent<engine::UIBoxCollider>()->size = Vector3(600, 600, 0);
        auto* picture = uitest::Scene::Button(area, "Wheel", {}, {200, 200}, 1, false);
        auto* wheel = area->AddComponent<UISteering>();
        wheel->target = picture->transform();
        wheel->centerOnPress = false;
        wheel->selModeInt = mode;
        wheel->widgetsToFade = {picture};
        return wheel;
    }

    void Down(Vector2 p) { Send(p, engine::TouchPhase::Began); }
    void Move(Vector2 p) { Send(p, engine::TouchPhase::Moved); }
    void Up(Vector2 p) {
        Send(p, engine::TouchPhase::Ended);
        // Clears the ended touch so that later frames see no finger at all.
        engine::Input::SetTouches({});
    }
    // The phase for one frame; a finger still down stays where it is after it.
    void Send(Vector2 p, engine::TouchPhase phase) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + p.x, 360.0f + p.y, phase)});
        RunFrames(1);
        // Without this, a following RunSeconds would still be given the Began or Moved touch while
        // the finger is meant to be resting.
        if (phase != engine::TouchPhase::Ended)
            engine::Input::SetTouches({uitest::MakeTouch(640.0f + p.x, 360.0f + p.y, engine::TouchPhase::Stationary)});
    }
    // A point at `degrees` (0 up, positive to the right) and `r` from the root's centre.
    static Vector2 Around(float degrees, float r = 150.0f) {
        // Sine gives x and cosine gives y because 0 degrees points up: 90 gives (150, 0), and both
        // 170 and -170 lie near the bottom, about 26 either side of the middle.
        const float a = degrees * 3.14159265f / 180.0f;
        return {r * std::sin(a), r * std::cos(a)};
    }
    static Vector2 Local(const engine::Transform* t) { return {t->localPosition().x, t->localPosition().y}; }

    engine::UITexture* plate = nullptr;
    engine::UITexture* cap = nullptr;
};

} // namespace

TEST_F(TouchControls, TheStickFollowsTheFingerWithinItsRadius) {
    UIJoystick* stick = MakeStick();
    RunFrames(1);
    Down({-50, -20});
    // The base came under the finger.
    EXPECT_NEAR(stick->widgetsToCenter[0]->localPosition().x, -50.0f, 0.01f);
    EXPECT_NEAR(stick->widgetsToCenter[0]->localPosition().y, -20.0f, 0.01f);
    EXPECT_TRUE(stick->mPressed);
    Move({30, -20});   // 80 to the right
    // The finger is 30 - (-50) = 80 from the recentred base, and the radius cuts that to 40.
    EXPECT_NEAR(stick->position.x, 40.0f, 0.01f);
    EXPECT_NEAR(stick->position.y, 0.0f, 0.01f);
    EXPECT_NEAR(Local(stick->target.get()).x, 40.0f, 0.01f);
    Move({-50, 0});    // 20 straight up: inside the radius
    EXPECT_NEAR(stick->position.x, 0.0f, 0.01f);
    EXPECT_NEAR(stick->position.y, 20.0f, 0.01f);
    // The offset is now (0, -300), outside the 400 x 400 collider. The drag still reaches the
    // stick, because the press began on it.
    Move({-50, -320});   // far below the screen: still the radius
    EXPECT_NEAR(stick->position.magnitude(), 40.0f, 0.01f);
    EXPECT_LT(stick->position.y, 0.0f);

    Up({-50, -320});
    EXPECT_EQ(stick->position, Vector2::zero());
    EXPECT_FALSE(stick->mPressed);
    EXPECT_EQ(stick->tapCount, 0);
    // The knob is compared with the touch area and not with the base, since the base stays where
    // the press put it until the fade has run.
    EXPECT_NEAR((stick->target->position() - stick->transform()->position()).magnitude(), 0.0f, 1e-5f);
}

TEST_F(TouchControls, NormalisedAndScaledOutputs) {
    // The scale is applied before the clamp. In the last case (60, 60) becomes (60, 30), 67.08
    // long, and is cut to (35.78, 17.89); clamping first would give (28.28, 14.14). Normalised
    // output is divided by the radius, so 20 up gives 20 / 40 = 0.5.
    struct Case {
        const char* what;
        bool normalize;
        Vector3 scale;
        Vector2 drag;
        Vector2 want;
    } cases[] = {
        {"80 right, normalised", true, {1, 1, 1}, {80, 0}, {1, 0}},
        {"20 up, normalised", true, {1, 1, 1}, {0, 20}, {0, 0.5f}},
        {"halved vertical before the clamp", false, {1, 0.5f, 1}, {0, 60}, {0, 30}},
        {"halved vertical, then clamped", false, {1, 0.5f, 1}, {60, 60}, {40.0f * 60 / std::sqrt(60.0f * 60 + 30 * 30), 40.0f * 30 / std::sqrt(60.0f * 60 + 30 * 30)}},
    };
    UIJoystick* stick = MakeStick();
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stick->normalize = c.normalize;
        stick->scale = c.scale;
        Down({0, 0});
        Move(c.drag);
        EXPECT_NEAR(stick->position.x, c.want.x, 0.01f);
        EXPECT_NEAR(stick->position.y, c.want.y, 0.01f);
        Up(c.drag);
        RunSeconds(1.0);   // no double tap next time
    }
}

TEST_F(TouchControls, WithoutCentringThePressMeasuresFromTheKnob) {
    UIJoystick* stick = MakeStick(false);
    RunFrames(1);
    Down({10, 0});
    EXPECT_EQ(Local(stick->widgetsToCenter[0].get()), Vector2::zero());   // the base stays
    Move({60, 0});
    EXPECT_NEAR(stick->position.x, 40.0f, 0.01f);
}

TEST_F(TouchControls, TheStickFadesOutAfterTheDelayAndAPressStopsIt) {
    UIJoystick* stick = MakeStick();
    RunSeconds(1.7);   // started: faded from the start
    EXPECT_NEAR(plate->alpha(), 0.2f, 0.01f);
    Down({100, 100});
    RunSeconds(0.2);
    EXPECT_NEAR(plate->alpha(), 1.0f, 0.01f);
    EXPECT_NEAR(cap->alpha(), 1.0f, 0.01f);
    Up({100, 100});
    // This wait and the 0.65 below put the checks at 0.9 and 1.55 seconds after the release, one
    // before the fade begins and one after it has ended.
    RunSeconds(0.9);
    EXPECT_NEAR(plate->alpha(), 1.0f, 0.01f);   // still waiting
    EXPECT_NEAR(Local(stick->widgetsToCenter[0].get()).x, 100.0f, 0.01f);
    RunSeconds(0.65);
    EXPECT_NEAR(plate->alpha(), 0.2f, 0.01f);
    EXPECT_NEAR(cap->alpha(), 0.2f, 0.01f);
    EXPECT_EQ(Local(stick->widgetsToCenter[0].get()), Vector2::zero());   // home again

    // Released, then pressed again during the delay: no fade while held.
    Down({0, 0});
    Up({0, 0});
    RunSeconds(0.5);
    Down({0, 0});
    // Two seconds is longer than a whole delay and fade, so full alpha here means that the press
    // cancelled the pending fade and did not just postpone it.
    RunSeconds(2.0);
    EXPECT_NEAR(plate->alpha(), 1.0f, 0.01f);
    Up({0, 0});
}

TEST_F(TouchControls, DoubleTapsWithinTheWindowSendTheMessage) {
    UIJoystick* stick = MakeStick();
    auto* receiver = ui->root->AddComponent<Receiver>();
    RunSeconds(1.0);
    Down({0, 0});
    Up({0, 0});
    EXPECT_EQ(stick->tapCount, 0);   // the release clears the count
    // Held presses show the count.
    Down({0, 0});
    // This press is already a double tap, but no target is set, so it only logs and leaves the
    // count at 0.
    EXPECT_TRUE(debugLog->Has("Double Tab on Joystick but no Reciever or Methodename available"));
    EXPECT_EQ(stick->tapCount, 0);
    Up({0, 0});
    stick->doubleTapMessageTarget = ui->root;
    stick->doubleTabMethodeName = "OnDoubleTap";
    // The third press is also close enough to the one before it. A press is compared with the
    // previous press, even when that one already ended a pair.
    Down({0, 0});
    EXPECT_EQ(receiver->taps, 1);
    EXPECT_EQ(stick->tapCount, 1);
    Up({0, 0});
    RunSeconds(0.6);
    Down({0, 0});
    EXPECT_EQ(receiver->taps, 1);   // too late: a new series
    EXPECT_EQ(stick->tapCount, 1);
    Up({0, 0});
}

TEST_F(TouchControls, NoCameraNoTargetOrABadTouchPointGiveNoOutput) {
    UIJoystick* stick = MakeStick();
    RunFrames(1);
    // From code, with no event camera for the layer: ignored.
    ui->events->SetEnabled(false);
    // With the event camera disabled, the mask emptied and currentCamera cleared, the stick has no
    // camera to turn a touch point into a position.
    ui->camera->cullingMask = 0;
    engine::UICamera::currentCamera = nullptr;
    // The handlers are called directly because the disabled event camera delivers no touches.
    stick->OnPress(true);
    stick->OnDrag({5, 5});
    EXPECT_FALSE(std::isnan(stick->position.x));
    EXPECT_EQ(stick->position, Vector2::zero());
    ui->events->SetEnabled(true);
    // The real touches below need the camera and its layer back.
    ui->camera->cullingMask = 1 << uitest::kUiLayer;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Down({0, 0});
    // 1e30 is finite, but its square overflows a float, so a plain length would be infinite. The
    // NaN points cover one bad axis and two.
    for (Vector2 p : {Vector2(nan, 0), Vector2(1e30f, -1e30f), Vector2(nan, nan)}) {
        // The stick reads the point from this static and not from the drag's delta, so the bad
        // value is planted here just before the call.
        engine::UICamera::lastTouchPosition = {640.0f + p.x, 360.0f + p.y};
        stick->OnDrag({1, 1});
        EXPECT_TRUE(std::isfinite(stick->position.x) && std::isfinite(stick->position.y));
        EXPECT_LE(stick->position.magnitude(), 40.01f);
        EXPECT_TRUE(std::isfinite(stick->target->localPosition().x));
    }
    Up({0, 0});

    stick->target = nullptr;
    stick->OnPress(true);
    EXPECT_FALSE(stick->mPressed);
}

// Mode 0 takes the finger's angle, mode 1 keeps the old angle and adds the finger's movement, and
// mode 2 jumps to the finger on the press and adds movement from there. In mode 1, 20 stays 20,
// four steps of 20 make 100, and the last step of 10 makes 110.
TEST_F(TouchControls, TheWheelInEveryMode) {
    struct Case {
        int mode;
        float afterPress;     // the angle after a press at 90 degrees, from 20
        float afterJump;      // after 170 then -170 (ignored) then -160
    } cases[] = {
        {0, 90.0f, 170.0f},   // absolute: the finger must come back first
        {1, 20.0f, 20.0f + (170.0f - 90.0f) + 10.0f},
        {2, 90.0f, 170.0f + 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        UISteering* wheel = MakeWheel(c.mode);
        RunFrames(1);
        // A starting angle other than 0 shows whether the press keeps it or replaces it.
        wheel->tempAngle = 20.0f;
        Down(Around(90));
        EXPECT_NEAR(wheel->tempAngle, c.afterPress, 0.01f);
        // To 170 in small steps, across the bottom, then one more step.
        for (float a = 110; a <= 170; a += 20) Move(Around(a));
        const float before = wheel->tempAngle;
        // From 170 to -170 the raw difference is -340, which would swing the wheel almost all the
        // way back.
        Move(Around(-170));
        EXPECT_NEAR(wheel->tempAngle, before, 0.01f) << "the jump at the bottom is ignored";
        // In modes 1 and 2 the ignored point still becomes the new reference, so this step adds
        // 10. Mode 0 holds 170.
        Move(Around(-160));
        EXPECT_NEAR(wheel->tempAngle, std::min(c.afterJump, 180.0f), 0.01f);
        Up(Around(-160));
        EXPECT_EQ(wheel->tempAngle, 0.0f);
        EXPECT_EQ(wheel->position, Vector2::zero());
        EXPECT_EQ(wheel->target->localRotation(), engine::Quaternion::identity());
        // The next case puts its wheel in the same place, so this one must stop taking touches.
        wheel->gameObject()->SetActive(false);
        RunSeconds(1.0);
    }
}

TEST_F(TouchControls, TheWheelTurnsTowardsItsAngleAndStopsAtHalfATurn) {
    UISteering* wheel = MakeWheel(2);
    RunFrames(1);
    Down(Around(90));
    // The picture turns towards the angle over several frames, so it needs time before its
    // rotation is checked.
    RunSeconds(0.5);
    // The output is the angle as a share of half a turn: 90 / 180 = 0.5.
    EXPECT_NEAR(wheel->position.x, 0.5f, 0.001f);
    // Euler angles are reported from 0 to 360 and grow anticlockwise, so a right turn of 90 reads
    // as 270.
    EXPECT_NEAR(wheel->target->localEulerAngles().z, 270.0f, 0.5f);   // turned right: -90
    for (float a = 110; a <= 170; a += 20) Move(Around(a));
    EXPECT_NEAR(wheel->position.x, 170.0f / 180.0f, 0.001f);
    Move(Around(-175));   // a jump: ignored, the next step goes on from here
    Move(Around(-160));   // +15 past 170: stops at 180
    EXPECT_EQ(wheel->tempAngle, 180.0f);
    RunFrames(3);
    EXPECT_NEAR(wheel->position.x, 170.0f / 180.0f, 0.001f) << "the output keeps its last value";
    // Called while the finger is still down: the reset clears the output and the rotation without
    // waiting for a release.
    wheel->ResetJoystick();
    EXPECT_EQ(wheel->position, Vector2::zero());
    EXPECT_EQ(wheel->target->localRotation(), engine::Quaternion::identity());
    Up(Around(-160));
}

TEST_F(TouchControls, TheWheelIgnoresNaNTouches) {
    UISteering* wheel = MakeWheel(2);
    RunFrames(1);
    Down(Around(45));
    engine::UICamera::lastTouchPosition = {std::numeric_limits<float>::quiet_NaN(), 0.0f};
    wheel->OnDrag({1, 0});
    // Runs the wheel's own frame update after the bad drag as well, since a NaN that got into the
    // angle would survive every later addition.
    RunFrames(1);
    EXPECT_NEAR(wheel->tempAngle, 45.0f, 0.01f);
    EXPECT_TRUE(std::isfinite(wheel->position.x));
    Up(Around(45));
}
