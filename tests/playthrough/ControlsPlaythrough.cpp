// The on-screen controls as a phone player arranges and uses them: the layout editor from the
// settings (select, drag, save) and the moved button in the next race; the motion sticks
// chosen in the settings; a game controller taking over from the on-screen buttons.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "car/input/CarControls.h"
#include "car/input/ControlType.h"
#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMoga.h"
#include "car/input/motionsStick.h"
#include "car/vehicle/CarControl.h"
#include "content/ui/Theme.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/desktop/DesktopBackend.h"
#include "replay/CarEventActions.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"
#include "ui/Translations.h"

namespace {

using engine::KeyCode;
namespace theme = content::theme;

// Each test starts from the inherited garage start. gtest runs the constructor before SetUp, so
// the Android platform is already in place when the set-up begins.
class ControlsPlaythrough : public GarageStartFixture {
protected:
    ControlsPlaythrough() { platform = engine::RuntimePlatform::Android; }

    // The active object of that name (several "Layout Button"s exist, one per scheme).
    static engine::GameObject* ActiveNamed(const std::string& name) {
        // An object marked for destruction can still be listed, so it is skipped, and a name being
        // closed and reopened finds the new object. The first match wins, and null means nothing
        // active has the name.
        for (auto* g : engine::AllGameObjects(true))
            if (g->name() == name && !g->destroyPending() && g->activeInHierarchy()) return g;
        return nullptr;
    }
    static PixelRect Rect(const std::string& name) { return RectOf(ActiveNamed(name)); }
    // Whole-number halves: x 100 with width 51 gives 125. The position checks therefore allow 2
    // pixels either way.
    static int CentreX(const PixelRect& r) { return r.x + r.w / 2; }
    static int CentreY(const PixelRect& r) { return r.y + r.h / 2; }

    // Callers count rows from the top, as the frame pictures do, while the input counts from the
    // bottom. Row 0 becomes kHeight - 1, and row 420 becomes kHeight - 421.
    static void MouseAt(int x, int row) {
        engine::Input::SetMousePosition(static_cast<float>(x), static_cast<float>(kHeight - 1 - row));
    }
    // A press at (x, y), moved by dx in steps, released there.
    void DragBy(int x, int y, int dx) {
        // The pointer rests at the start for a frame before the button goes down, so the press
        // begins at (x, y) and not wherever the mouse was last.
        MouseAt(x, y);
        Step();
        engine::Input::SetMouseButton(0, true);
        Step();
        // Multiplying before dividing makes the last step land exactly on x + dx. With dx = -100
        // the offsets are -20, -40, -60, -80 and -100, one frame each.
        for (int i = 1; i <= 5; ++i) {
            MouseAt(x + dx * i / 5, y);
            Step();
        }
        engine::Input::SetMouseButton(0, false);
        Step(2);
    }

    // A failed ASSERT here leaves only this helper, so the calling test must look at
    // HasFatalFailure() before it goes on.
    void OpenTheLayoutEditor(const char* scheme) {
        ASSERT_TRUE(ClickObject("Settings Button"));
        ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
        Step(2);
        ClickOn(ActiveNamed(scheme));
        Step(2);
        // The scheme is clicked first because its own Layout Button has to become the active one.
        // Looking by name alone could otherwise find another scheme's button.
        ASSERT_TRUE(StepUntil([] { return ActiveNamed("Layout Button") != nullptr; }, 2.0));
        ClickOn(ActiveNamed("Layout Button"));
        ASSERT_TRUE(StepUntil([] { return ActiveNamed("ControlsLayout") && CarControls::layoutInstance; }, 3.0));
        RunSeconds(0.5);   // the opening clip
    }

    static engine::GameObject* Car() {
        GameSession* session = GameSession::Instance.get();
        return session ? session->PlayerCar() : nullptr;
    }
    // Gives 0 without a session, car or body, so a speed check fails with a message and does not
    // crash. It is a magnitude, so the direction of travel is not tested.
    static float CarSpeed() {
        GameSession* session = GameSession::Instance.get();
        engine::GameObject* car = session ? session->PlayerCar() : nullptr;
        auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
        return body ? body->velocity().magnitude() : 0.0f;
    }
};

TEST_F(ControlsPlaythrough, AButtonMovedInTheLayoutEditorIsWhereTheNextRaceDrawsIt) {
    OpenTheLayoutEditor("Joypad");
    if (HasFatalFailure()) return;
    engine::Picture editor = Frame();
    KeepShot(editor, "BRIMHALT_KEEP_SHOTS", "controls_layout_editor.png");
    for (const char* button : {"Save", "Reset", "FixColliders", "Back"})
        EXPECT_GT(CountContrast(editor, Rect(button)), 40) << button << " and its label";
    // Measured before anything is moved. Each later position, in the editor and in the race, is
    // compared with this rectangle.
    const PixelRect home = Rect("Accelerate");
    ASSERT_GT(home.w, 0);
    EXPECT_TRUE(RectHasInk(editor, home, {200, 200, 200}, 60)) << "the copy's accelerate button";

    ClickOn(ActiveNamed("Accelerate"));
    Step(2);
    engine::Picture selected = Frame();
    KeepShot(selected, "BRIMHALT_KEEP_SHOTS", "controls_layout_selected.png");
    // A strip 8 rows high that starts 4 above the button's top, and 4 pixels wider on both sides.
    // For a top at 500 it covers rows 496 to 503, so it catches an edge drawn just outside or just
    // inside.
    const PixelRect frame{home.x - 4, home.y - 4, home.w + 8, 8};
    EXPECT_TRUE(RectHasInk(selected, frame, ToRgb(theme::Colours::kSelection), 40)) << "the selection frame's top edge";

    DragBy(CentreX(home), CentreY(home), -100);
    const PixelRect moved = Rect("Accelerate");
    EXPECT_NEAR(CentreX(moved), CentreX(home) - 100, 2);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "controls_layout_moved.png");
    // Save comes before Back, since the race has to show the moved position after the editor is
    // gone.
    ClickOn(ActiveNamed("Save"));
    Step(2);
    ClickOn(ActiveNamed("Back"));
    ASSERT_TRUE(StepUntil([] { return !ActiveNamed("ControlsLayout"); }, 2.0));
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("SettingsRoot"); }, 3.0));
    RunSeconds(0.5);

    DriveIntoTheTestTrack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return CarControls::instance && ActiveNamed("Accelerate"); }, 5.0));
    RunSeconds(0.5);
    // Read afresh from the race's own button. The x must carry the 100 pixel shift and the y must
    // be unchanged, as the drag was purely sideways.
    const PixelRect inRace = Rect("Accelerate");
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "controls_race_moved.png");
    EXPECT_NEAR(CentreX(inRace), CentreX(home) - 100, 2);
    EXPECT_NEAR(CentreY(inRace), CentreY(home), 2);

    MouseAt(CentreX(inRace), CentreY(inRace));
    Step();
    // The press goes to the place where the button is now drawn, so the speed check also shows
    // that its touch area moved with its picture.
    engine::Input::SetMouseButton(0, true);
    RunSeconds(2.0);
    EXPECT_GT(CarSpeed(), 2.0f) << "the moved button drives";
    engine::Input::SetMouseButton(0, false);
    Step();
}

TEST_F(ControlsPlaythrough, TheMotionSticksDrawTheirRingAndDriveByADragUp) {
    ASSERT_TRUE(ClickObject("Settings Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
    Step(2);
    ClickOn(ActiveNamed("MotionsStick"));
    Step(2);
    // Find may return null, so the check below tests the pointer before it asks for the object.
    engine::Transform* chosen = ActiveNamed("MotionsStick")->transform()->Find("Chosen");
    EXPECT_TRUE(chosen && chosen->gameObject()->activeInHierarchy()) << "the chosen scheme is framed";
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "controls_settings_motion.png");
    EXPECT_FALSE(ActiveNamed("Layout Button")) << "the motion sticks have no layout of their own";
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("SettingsRoot"); }, 3.0));
    RunSeconds(0.5);

    DriveIntoTheTestTrack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return CarControls::instance != nullptr; }, 5.0));
    RunSeconds(0.5);
    EXPECT_EQ(CarControls::instance->currentControl, ControlType::MotionsStick);
    EXPECT_FALSE(ActiveNamed("Accelerate")) << "no buttons with the motion sticks";

    // The ring is expected around the pressed point, with no button there. Its top is looked for
    // in rows 390 to 401, between x 930 and 990.
    const int x = 960, y = 420;
    MouseAt(x, y);
    Step();
    engine::Input::SetMouseButton(0, true);
    Step(2);
    engine::Picture ring = Frame();
    KeepShot(ring, "BRIMHALT_KEEP_SHOTS", "controls_motion_ring.png");
    EXPECT_TRUE(RectHasInk(ring, {x - 30, y - 30, 60, 12}, {217, 224, 242}, 40)) << "the ring's top";
    // Rows count downward, so subtracting moves up: 410, 400, 390, then 380. The button stays held
    // afterwards, which keeps the choice active while the car gathers speed.
    for (int i = 1; i <= 4; ++i) {
        MouseAt(x, y - 10 * i);
        Step();
    }
    engine::Picture selected = Frame();
    KeepShot(selected, "BRIMHALT_KEEP_SHOTS", "controls_motion_selected.png");
    RunSeconds(2.0);
    EXPECT_GT(CarSpeed(), 2.0f) << "dragged up to Accelerate";
    engine::Input::SetMouseButton(0, false);
    Step();

    // In Arabic the ring's labels are the Arabic words.
    Translations::SetCurrentLanguage(LanguageCode::AR);
    Step(2);
    auto* stick = CarControls::instance->mStick[1].get();
    // An ASSERT, because the next lines index the first label.
    ASSERT_EQ(stick->labels.size(), 4u);
    EXPECT_NE(stick->labels[0], "Accelerate");
    // Each byte of a non-ASCII letter in UTF-8 has its top bit set, while "A" (0x41) does not. An
    // empty label reads as a zero byte and fails too.
    EXPECT_EQ(static_cast<unsigned char>(stick->labels[0][0]) & 0x80u, 0x80u) << "Arabic letters";
    engine::Input::SetMouseButton(0, true);
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "controls_motion_arabic.png");
    engine::Input::SetMouseButton(0, false);
    Step();
    // The language is set by a static call and does not belong to the fixture, so it is put back
    // to English.
    Translations::SetCurrentLanguage(LanguageCode::EN);
}

TEST_F(ControlsPlaythrough, AGameControllerTakesOverFromTheOnScreenButtons) {
    DriveIntoTheTestTrack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return ActiveNamed("Accelerate") != nullptr; }, 5.0));
    engine::Input::SetJoystickNames({"Virtual pad"});
    // The 1.1 seconds are the one second allowed for noticing the pad, plus a little slack. The
    // same limit holds for its removal below.
    ASSERT_TRUE(StepUntil([] { return !ActiveNamed("Accelerate"); }, 1.1)) << "hidden within a second";
    engine::Picture pad = Frame();
    KeepShot(pad, "BRIMHALT_KEEP_SHOTS", "controls_pad.png");
    // The axis keeps this value until it is set again, so the trigger counts as held through the
    // two seconds.
    engine::Input::SetAxis("Joy1 Axis 6", 1.0f);   // the right trigger
    RunSeconds(2.0);
    EXPECT_GT(CarSpeed(), 2.0f) << "the trigger drives";
    engine::Input::SetAxis("Joy1 Axis 6", 0.0f);
    engine::Input::SetJoystickNames({});
    ASSERT_TRUE(StepUntil([] { return ActiveNamed("Accelerate") != nullptr; }, 1.1)) << "the buttons are back";
    Step(2);
    const PixelRect back = Rect("Accelerate");
    EXPECT_TRUE(RectHasInk(Frame(), back, {200, 200, 200}, 60));
}

TEST_F(ControlsPlaythrough, TheEditorOpensOverThePausedRaceAndBackLeavesTheSettings) {
    DriveIntoTheTestTrack();
    if (HasFatalFailure()) return;
    RunSeconds(3.5);   // the countdown
    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("PAUSED"); }, 2.0));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("Settings Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
    Step(2);
    ClickOn(ActiveNamed("Joypad"));
    Step(2);
    ClickOn(ActiveNamed("Layout Button"));
    ASSERT_TRUE(StepUntil([] { return ActiveNamed("ControlsLayout") && CarControls::layoutInstance; }, 3.0));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the race stays paused";
    RunSeconds(0.5);
    engine::Transform* panel = ActiveNamed("ControlsLayout")->transform()->Find("Panel");
    ASSERT_TRUE(panel);
    // With the time scale at 0 a clip on game time would stand still, so a full scale of 1 shows
    // that it ran on real time.
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f) << "the opening clip ran on real time";
    const engine::Picture editor = Frame();
    KeepShot(editor, "BRIMHALT_KEEP_SHOTS", "controls_layout_in_race.png");
    for (const char* button : {"Save", "Reset", "FixColliders", "Back"})
        EXPECT_GT(CountContrast(editor, Rect(button)), 40) << button;
    // The editor works on its own copy of the controls. The paused race must keep its instance
    // while the copy exists, and Back clears only the copy's reference.
    EXPECT_NE(CarControls::instance.get(), CarControls::layoutInstance.get());
    ClickOn(ActiveNamed("Back"));
    ASSERT_TRUE(StepUntil([] { return !ActiveNamed("ControlsLayout"); }, 2.0));
    EXPECT_TRUE(Shown("SettingsRoot"));
    EXPECT_FALSE(CarControls::layoutInstance);
}

// The desktop program's own pad path: SDL's dummy video driver and a virtual game controller
// feed engine::Input through the desktop backend, as a player's pad does.
TEST_F(ControlsPlaythrough, ADesktopGamepadDrivesJumpsAndKeepsTheRaceRunning) {
    DriveIntoTheTestTrack();
    if (HasFatalFailure()) return;
    // Both must exist before the later lambdas run, as those use them without a null check.
    ASSERT_TRUE(StepUntil([] { return RelayMoga::instance() && Car(); }, 5.0));
    // SDL reads this variable when its video starts, so it has to be set before the backend opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::DesktopBackend backend;
    ASSERT_TRUE(backend.Open("pad", kWidth, kHeight, engine::DesktopRenderer::Cpu));
    // By default SDL drops joystick events while the program has no window in focus, which a dummy
    // display cannot promise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // The order matters: SDL reads the virtual pad's state, the backend passes the resulting
    // events to the input, and then the game steps. A changed axis or button thus reaches the game
    // in the same frame.
    const auto frame = [&] {
        SDL_JoystickUpdate();
        backend.PumpEvents();
        Step();
    };
    // Tests the condition before each frame and once more after the last, so a change made by the
    // final frame still counts.
    const auto until = [&](const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    };
    EXPECT_TRUE(until([] { return RelayMoga::instance()->connected; }, 75)) << "found within a second";

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_TRUE(until([] { return Car()->GetComponent<CarControl>()->motorInput > 0.5f; }, 60)) << "the trigger drives";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);

    GameSession* session = GameSession::Instance.get();
    // Counts the recorded jump actions. The cast gives null for other kinds, which add nothing.
    const auto jumps = [session] {
        int n = 0;
        for (const auto& action : session->actions) n += dynamic_cast<JumpAction*>(action.get()) ? 1 : 0;
        return n;
    };
    const int before = jumps();
    // Held for two frames and then released, with exactly one more jump expected, so holding the
    // button must not repeat the jump.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    frame();
    frame();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    frame();
    EXPECT_EQ(jumps(), before + 1) << "A jumps";

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    frame();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Joy1 Axis 7"), -1.0f);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_RELEASED);
    frame();

    // Compared as a difference, since earlier pauses may have counted. Ten held frames and five
    // after the release would show a pause triggered by either the press or the letting go.
    const int pauses = session->pauseGameCalls;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    for (int i = 0; i < 10; ++i) frame();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(session->pauseGameCalls, pauses) << "B is the nitro here, not back";
    EXPECT_FALSE(Shown("Main Menu Button"));

    // The handle is closed before its device is detached, and one more frame lets the backend see
    // the removal before it closes.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    frame();
    backend.Close();
}

} // namespace
