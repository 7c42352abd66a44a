/*
 * Exercises the on-screen car controls: which groups each control scheme shows, how platform and
 * stored preferences choose a scheme, and when a press reaches the input relay. The fixture
 * supplies a live control set with its relay, and the Controls class condenses the set's visible
 * state into one comparable value. Tests either switch the scheme directly or write preferences
 * and then call UpdateControlSettings, which loads them. Presses are read back from the relay's
 * values, and the copy used for editing the layout is told apart by its IsLayout flag.
 */
#include "RelayFixture.h"
#include "car/input/ActivateControl.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UISlider.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/ProgressButton.h"
#include "ui/UIJoystick.h"
#include "ui/UILayout.h"
#include "ui/UISteering.h"

namespace {

class Controls : public RelayFixture {
protected:
    // What the player sees, one letter per control group.
    struct Screen {
        bool accelerate, reverse, leftRight, upDown, stick, wheel, areas;
        int drift;   // 0 hidden, 1 left, 2 right
        int jump;    // 1 left, 2 right
        // Comparing whole screens means a group wrongly left on fails a test just as a missing one
        // does.
        bool operator==(const Screen&) const = default;
    };

    // A missing object counts as hidden. activeSelf is the object's own flag and ignores its
    // parents, so a button inside a hidden group still counts as shown here; the platform test
    // asks activeInHierarchy for that reason.
    static bool On(const engine::GameObject* g) { return g && g->activeSelf(); }
    template <class T>
    static bool On(const engine::Ref<T>& c) { return c && c->gameObject()->activeSelf(); }

    Screen Seen() const {
        const CarControls& c = *controls;
        Screen s{};
        s.accelerate = On(c.accelerateButton.get());
        s.reverse = On(c.reverseButton.get());
        // A pair counts as shown only when both halves are, so a pair with one button left on
        // reads as hidden.
        s.leftRight = On(c.leftButton.get()) && On(c.rightButton.get());
        s.upDown = On(c.upButton.get()) && On(c.downButton.get());
        s.stick = On(c.screenStick);
        s.wheel = On(c.screenSteering);
        // The touch areas are judged by whether the first stick component is enabled, not by
        // whether its object is active.
        s.areas = c.mStick[0]->enabled();
        // The sides add up as 1 for left and 2 for right. If both were showing the sum would be 3,
        // which no expected screen has, so the comparison would fail.
        s.drift = (On(c.driftButtonLeft) ? 1 : 0) + (On(c.driftButtonRight) ? 2 : 0);
        s.jump = (On(c.jumpButtonLeft) ? 1 : 0) + (On(c.jumpButtonRight) ? 2 : 0);
        return s;
    }

    // These controls have no field in Screen because none of the schemes in the table below shows
    // them.
    bool NeverShown() const {
        const CarControls& c = *controls;
        return !On(c.handbrakeButton.get()) && !On(c.tilthandbrakeButton.get()) && !On(c.boostButton.get()) &&
               !On(c.accelerateSlider) && !On(c.steeringSlider);
    }
};

} // namespace

TEST_F(Controls, EveryValueShowsItsSchemesScreen) {
    using T = ControlType;
    struct Case {
        T scheme;
        Screen screen;   // with the drift button shown and auto-accelerate off
    } cases[] = {
        {T::Keyboard, {false, false, false, false, false, false, false, 2, 1}},
        {T::Moga, {false, false, false, false, false, false, false, 2, 1}},
        {T::Thrustmaster, {false, false, false, false, false, false, false, 2, 1}},
        {T::Joystick, {true, true, true, true, false, false, false, 2, 2}},
        {T::Accelerometer, {true, true, false, false, false, false, false, 1, 1}},
        {T::Joypad, {true, true, true, false, false, false, false, 2, 1}},
        {T::Steering, {true, true, false, false, false, true, false, 2, 1}},
        {T::MotionsStick, {false, false, false, false, false, false, true, 2, 1}},
        {T::OldJoystick, {true, true, false, false, true, false, false, 2, 2}},
    };
    // The table is written for drift shown and auto-accelerate off. The two loops run it in all
    // four combinations and derive the other three expectations from the same rows.
    for (bool drift : {true, false}) {
        for (bool autoAccelerate : {false, true}) {
            controls->showDriftingButton = drift;
            controls->autoAccelerate = autoAccelerate;
            for (const auto& c : cases) {
                SCOPED_TRACE(::testing::Message() << "scheme " << static_cast<int>(c.scheme) << " drift " << drift << " aa " << autoAccelerate);
                // Start from another scheme's screen so leftovers would show.
                controls->switchControl(c.scheme == T::Joystick ? T::OldJoystick : T::Joystick);
                controls->switchControl(c.scheme);
                Screen want = c.screen;
                // The drift setting hides the button on whichever side the scheme puts it and
                // leaves the jump button alone.
                if (!drift) want.drift = 0;
                // Auto-accelerate takes away only the accelerate button; reverse stays wherever
                // the scheme shows it.
                if (autoAccelerate) want.accelerate = false;
                EXPECT_EQ(Seen(), want);
                EXPECT_TRUE(NeverShown());
                EXPECT_EQ(controls->currentControl, c.scheme);
            }
        }
    }
}

TEST_F(Controls, AValueOutsideTheSchemesLeavesOnlyDriftAndJump) {
    // Joystick shows four groups and has jump on the right. Starting from it proves that an
    // unknown value still clears the old screen and moves jump to the left, and does not merely
    // log and return.
    controls->switchControl(ControlType::Joystick);
    controls->switchControl(static_cast<ControlType>(12));
    EXPECT_TRUE(log.Contains("RelayInput::switchControl() -> Unidentified control type."));
    EXPECT_EQ(Seen(), (Screen{false, false, false, false, false, false, false, 2, 1}));
}

// A phone always shows its on-screen controls; the desktop only for a scheme played on screen,
// and the nitro bar in every case.
TEST_F(Controls, TheDesktopShowsOnScreenControlsOnlyForAnOnScreenScheme) {
    using P = engine::RuntimePlatform;
    using T = ControlType;
    const struct Case { P platform; T scheme; bool shown; } cases[] = {
        {P::LinuxPlayer, T::Keyboard, false}, {P::LinuxPlayer, T::Moga, false}, {P::LinuxPlayer, T::Thrustmaster, false},
        {P::LinuxPlayer, T::Joypad, true},    {P::LinuxPlayer, T::Steering, true}, {P::Android, T::Keyboard, true},
        {P::IPhonePlayer, T::Moga, true},     {P::Android, T::Steering, true},
    };
    ASSERT_EQ(controls->touchControls.size(), 2u);
    for (const Case& c : cases) {
        // The platform is set before the switch, so that the switch already sees it when it
        // decides what to show.
        engine::Application::SetPlatform(c.platform);
        controls->switchControl(c.scheme);
        SCOPED_TRACE(::testing::Message() << engine::RuntimePlatformName(c.platform) << " scheme " << static_cast<int>(c.scheme));
        // activeInHierarchy also takes hidden parents into account, so it tells whether the button
        // can really be seen, even where its own flag stays on.
        for (auto* b : {controls->nosButton.get(), controls->driftButtonRight.get(), controls->jumpButtonLeft.get()})
            EXPECT_EQ(b->gameObject()->activeInHierarchy(), c.shown) << b->gameObject()->name();
        EXPECT_TRUE(controls->ppGuiNos->gameObject()->activeInHierarchy());
    }
    // The layout editor's copy shows them on the desktop too.
    engine::Application::SetPlatform(P::LinuxPlayer);
    controls->IsLayout = true;
    controls->switchControl(T::Keyboard);
    EXPECT_TRUE(controls->nosButton->gameObject()->activeInHierarchy());
    controls->IsLayout = false;
}

// A button that disappears while held may never report its release. The switch therefore has to
// clear the relay, or the car would go on accelerating and turning left.
TEST_F(Controls, ASwitchReleasesTheRelaysInputs) {
    relay->doAccelerate(true);
    relay->doTurnLeft(true);
    controls->switchControl(ControlType::Joypad);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    EXPECT_FALSE(relay->someLeftBool);
}

// Names are matched exactly, so "joypad" in lower case falls back to Keyboard. "Thrustmaster" does
// too: it is a scheme that switchControl accepts, but not one that a stored name selects.
TEST_F(Controls, StoredNamesPickTheScheme) {
    struct Case {
        const char* stored;
        ControlType scheme;
    } cases[] = {
        {"Joypad", ControlType::Joypad},       {"Joystick", ControlType::Joystick},
        {"Steering", ControlType::Steering},   {"OldJoystick", ControlType::OldJoystick},
        {"MotionsStick", ControlType::MotionsStick}, {"Accelerometer", ControlType::Accelerometer},
        {"Moga", ControlType::Moga},           {"Thrustmaster", ControlType::Keyboard},
        {"joypad", ControlType::Keyboard},     {"", ControlType::Keyboard},
    };
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    for (const auto& c : cases) {
        PlayerPrefsWrapper::SetString("ControlType", c.stored);
        controls->UpdateControlSettings();
        EXPECT_EQ(controls->currentControl, c.scheme) << c.stored;
    }
    EXPECT_TRUE(log.Contains("update controls...."));
}

// A found pad replaces the scheme only in memory. The player's stored choice is untouched, so the
// next load after the pad has gone returns to Steering.
TEST_F(Controls, AFoundPadMakesAnySchemeMogaAndKeepsTheStoredName) {
    auto* pad = session->gameObject()->AddComponent<RelayMoga>();
    pad->connected = pad->mogaFound = true;
    PlayerPrefsWrapper::SetString("ControlType", "Steering");
    controls->UpdateControlSettings();
    EXPECT_EQ(controls->currentControl, ControlType::Moga);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlType", ""), "Steering");
    pad->connected = pad->mogaFound = false;
    controls->UpdateControlSettings();
    EXPECT_EQ(controls->currentControl, ControlType::Steering);
}

TEST_F(Controls, AFreshProfileGetsThePlatformsDefaultStoredByTheFirstLoad) {
    struct Case {
        engine::RuntimePlatform platform;
        const char* scheme;
    } cases[] = {
        {engine::RuntimePlatform::Android, "Joypad"},
        {engine::RuntimePlatform::IPhonePlayer, "Joypad"},
        {engine::RuntimePlatform::LinuxPlayer, "Keyboard"},
    };
    for (const auto& c : cases) {
        // Each load stores the default it picked, so without this the second platform would find
        // the first one's name.
        PlayerPrefsWrapper::DeleteKey("ControlType");
        engine::Application::SetPlatform(c.platform);
        EXPECT_EQ(CarControls::GetControllerType(), c.scheme);
        controls->UpdateControlSettings();
        // Reading with a different fallback shows that the default was really written, not just
        // worked out again.
        EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlType", ""), c.scheme);
    }
}

TEST_F(Controls, SettingsLoadReadsThePreferencesAndRefitsTheLayout) {
    PlayerPrefsWrapper::SetString("showDriftingButton", "True");   // only "true" counts
    PlayerPrefsWrapper::SetString("AutoAccelerate", "true");
    PlayerPrefsWrapper::SetFloat("SteeringSensitivity", 0.3f);
    PlayerPrefsWrapper::SetFloat("JoystickSensitivity", 0.7f);
    // A button moved away goes back to its authored place with the refit.
    engine::Transform* accelerate = controls->accelerateButton->transform();
    const engine::Vector3 authored = accelerate->localPosition();
    // The button is pushed 50 units away on both axes, so finding it at its authored place later
    // shows that the refit ran.
    accelerate->SetLocalPosition(authored + engine::Vector3(50.0f, 50.0f, 0.0f));
    controls->UpdateControlSettings();
    EXPECT_FALSE(controls->showDriftingButton);
    EXPECT_TRUE(controls->autoAccelerate);
    // The key and the field are named differently: the value stored as SteeringSensitivity ends up
    // in the keyboard's horizontal sensitivity.
    EXPECT_FLOAT_EQ(controls->keyboardHorizontalSensitivity, 0.3f);
    EXPECT_FLOAT_EQ(controls->joystickSensitivity, 0.7f);
    EXPECT_FLOAT_EQ(controls->joypadSensitivity, 1.0f);
    EXPECT_EQ(accelerate->localPosition(), authored);
}

// The first press proves that the path to the relay works, and its release brings the relay back
// to zero. Only then do the zeros further down show that a press was held back.
TEST_F(Controls, HandlersReachTheRelayOnlyOnTheLiveSetOutsideAReplay) {
    controls->doAccelerate(true);
    EXPECT_EQ(relay->forwardValue, 1.0f);
    controls->doAccelerate(false);

    controls->IsLayout = true;
    controls->doAccelerate(true);
    controls->Press("doTurnLeft", true);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    EXPECT_FALSE(relay->someLeftBool);
    controls->IsLayout = false;

    // IsLayout is off again by now, so the replay flag alone has to stop both the accelerator and
    // the nitro.
    GameManager::IsFullReplay = true;
    controls->doAccelerate(true);
    controls->NosOn();
    EXPECT_EQ(relay->forwardValue, 0.0f);
    EXPECT_FALSE(relay->someBoostBool);
}

TEST_F(Controls, TheTemplatesButtonsCallTheirHandlers) {
    controls->switchControl(ControlType::Joypad);   // its buttons show
    // The message goes to the button and not to the control set, so this also tests that the
    // button is wired to the right handler.
    controls->accelerateButton->SendMessage("OnPress", engine::Value(true));
    EXPECT_EQ(relay->forwardValue, 1.0f);
    controls->accelerateButton->SendMessage("OnPress", engine::Value(false));
    EXPECT_EQ(relay->forwardValue, 0.0f);
    controls->nosButton->gameObject()->SendMessage("OnPress", engine::Value(true));
    EXPECT_TRUE(relay->someBoostBool);
    controls->nosButton->gameObject()->SendMessage("OnPress", engine::Value(false));
    EXPECT_FALSE(relay->someBoostBool);
    // The slider runs from 0 to 1 and steering from -1 to 1, so 0.25 becomes 0.25 * 2 - 1 = -0.5.
    // Negative is left, hence the left flag.
    controls->SendMessage("doSliderTurn", engine::Value(0.25f));
    EXPECT_FLOAT_EQ(relay->steerValue, -0.5f);
    EXPECT_TRUE(relay->someLeftBool);
    controls->jumpButtonLeft->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(Recorded<JumpAction>(), 1);
}

// Instantiating the set must redirect its references to the copied objects. If one still pointed
// at the original, switching the copy's scheme would show or hide buttons of the live set.
TEST_F(Controls, TheTemplateCarriesEveryControlAndCopiesPointAtTheirOwn) {
    auto* copy = engine::Instantiate(controls->gameObject())->GetComponent<CarControls>();
    for (engine::GameObject* g : {copy->accelerateButton.get(), copy->reverseButton.get(), copy->leftButton.get(),
                                  copy->rightButton.get(), copy->upButton.get(), copy->downButton.get(),
                                  copy->handbrakeButton.get(), copy->tilthandbrakeButton.get(), copy->boostButton.get()}) {
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->transform()->IsChildOf(copy->transform()));
    }
    for (auto* b : {copy->nosButton.get(), copy->driftButtonLeft.get(), copy->driftButtonRight.get(), copy->jumpButtonLeft.get(),
                    copy->jumpButtonRight.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->transform()->IsChildOf(copy->transform()));
    }
    EXPECT_TRUE(copy->ppGuiNos && copy->screenStick && copy->screenSteering && copy->accelerateSlider && copy->steeringSlider);
    EXPECT_EQ(copy->mStick.size(), 2u);
    EXPECT_EQ(copy->anchors.size(), 2u);
    // The flag has to be set before Init, which uses it to register the copy as the layout
    // instance and leave the live instance in place.
    copy->IsLayout = true;
    copy->Init();
    EXPECT_EQ(CarControls::layoutInstance.get(), copy);
    EXPECT_EQ(CarControls::instance.get(), controls);
}

TEST_F(Controls, ActivateControlShowsOnlyTheNamedObject) {
    auto* a = engine::GameObject::Create("Switcher")->AddComponent<ActivateControl>();
    a->keyboard = engine::GameObject::Create("k");
    a->joypad = engine::GameObject::Create("p");
    a->joystick = engine::GameObject::Create("s");
    a->accelerometer = engine::GameObject::Create("a");
    // All four objects start out active, so this call has to switch the other three off as well as
    // keep its own on.
    a->activateJoystick();
    EXPECT_FALSE(a->keyboard->activeSelf());
    EXPECT_FALSE(a->joypad->activeSelf());
    EXPECT_TRUE(a->joystick->activeSelf());
    EXPECT_FALSE(a->accelerometer->activeSelf());
    a->disableAllControls();
    EXPECT_FALSE(a->joystick->activeSelf());
}

TEST_F(Controls, ASettingsLoadAppliesAStoredCustomLayoutToTheLiveSet) {
    // The old joystick is the scheme that shows the screen stick, whose layout is changed below.
    engine::PlayerPrefs::SetString("ControlType", "OldJoystick");
    controls->UpdateControlSettings();
    engine::Transform* stick = controls->screenStick->transform();
    auto* layout = stick->gameObject()->GetComponent<UILayout>();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->customLayoutKey, "CustomLayout_ScreenStick");
    const engine::Vector3 authored = stick->localPosition();

    // The first three numbers are the local position and the last three the scale, so the stick
    // should move to (-60, 20, 0) and grow by half in x and y.
    engine::PlayerPrefs::SetString("CustomLayout_ScreenStick", R"({"transform":[-60,20,0,0,0,0,1,1.5,1.5,1]})");
    controls->UpdateControlSettings();
    EXPECT_EQ(stick->localPosition(), engine::Vector3(-60, 20, 0));
    EXPECT_EQ(stick->localScale(), engine::Vector3(1.5f, 1.5f, 1));
    // Its touch area stays the authored one: the set's custom area is its own box.
    auto* box = stick->gameObject()->GetComponent<engine::UIBoxCollider>();
    // Checked before the comparison, since two empty sizes would also be equal.
    EXPECT_GT(box->size.x, 0.0f);
    EXPECT_EQ(box->size, layout->ColliderSize);

    // Clearing is followed by another settings load, after which the stick must be back at its
    // authored position and at scale one.
    layout->ClearCustomLayout();
    controls->UpdateControlSettings();
    EXPECT_EQ(stick->localPosition(), authored);
    // Every control keeps the touch area it was made with.
    for (engine::GameObject* g : {stick->gameObject(), controls->accelerateButton.get(), controls->nosButton->gameObject()})
        EXPECT_GT(g->GetComponent<engine::UIBoxCollider>()->size.x, 0.0f) << g->name();
    EXPECT_EQ(stick->localScale(), engine::Vector3::one());
}
