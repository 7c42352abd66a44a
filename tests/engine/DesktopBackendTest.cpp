/*
 * Checks that SDL events for a desktop window reach the engine's static Input, Screen and
 * Application state, and that Present puts the finished frame into the window. A test queues an
 * event, lets the backend pump it, runs one engine frame and then reads the result. The controller
 * tests follow the same path, except that SDL makes the events itself from the state of a virtual
 * joystick. The order matters: edges such as key-down last one frame, so a further frame would
 * already have dropped them.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/UiTestScene.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/ui/UIKeyNavigation.h"
#include "support/EngineFixture.h"

using namespace engine;
using L = content::UiTestScreenLayout;

namespace {

// On SDL's dummy video driver: a window without a display, as on CI.
class DesktopBackendTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // SDL reads this variable when its video subsystem starts, so it has to be set before
        // Open.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A fatal failure in SetUp skips the test body, while TearDown still runs and closes the
        // backend.
        ASSERT_TRUE(backend.Open("test", 320, 200));
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes first, while the engine state from the base
        // fixture still exists.
        backend.Close();
        EngineFixture::TearDown();
    }

    // Pushes an event, lets the backend read it and runs the frame that publishes it.
    void Feed(SDL_Event e) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on error. ASSERT leaves only this helper, so after a failure the calling
        // test goes on with its own checks.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        backend.PumpEvents();
        RunFrames(1);
    }
    // Fills in the key code but leaves the scancode at zero, so the engine key has to be found
    // from the key code.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Feed(e);
    }
    // Takes window coordinates as SDL gives them, with y counted down from the top row. The event
    // carries its own position, so the tests can expect the mouse to be there without a motion
    // event first.
    void MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Feed(e);
    }

    DesktopBackend backend;
};

TEST_F(DesktopBackendTest, OpeningSetsTheScreenToTheWindowSize) {
    EXPECT_TRUE(backend.isOpen());
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);
}

// Follows each key through four frames: pressed, held, released, idle. The down and up edges must
// each show in exactly one frame, while GetKey stays true from the press until the release. Every
// case ends with its key up, so the next one starts from nothing held.
TEST_F(DesktopBackendTest, KeysReachInputWithOneFrameEdges) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_a, KeyCode::A},          {SDLK_1, KeyCode::Alpha1},         {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_LEFT, KeyCode::LeftArrow},  {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_F5, KeyCode::F5},        {SDLK_SPACE, KeyCode::Space},
    };
    for (const auto& c : cases) {
        // Adds the key's name to a failure message, since all cases share the same expectations.
        SCOPED_TRACE(KeyCodeName(c.key));
        Key(c.sdl, true);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        RunFrames(1);
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        Key(c.sdl, false);
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
        RunFrames(1);
        EXPECT_FALSE(Input::GetKeyUp(c.key));
    }
}

// The raw axis has no smoothing: it is exactly 1 in the frame of the press and exactly 0 in the
// frame of the release.
TEST_F(DesktopBackendTest, ArrowKeysDriveTheHorizontalAxis) {
    Key(SDLK_RIGHT, true);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Key(SDLK_RIGHT, false);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

// With a height of 200, an SDL row y becomes 200 - 1 - y: row 0 turns into 199 and row 199 into 0.
// Columns stay as they are.
TEST_F(DesktopBackendTest, MouseCountsRowsFromTheBottomAndMapsButtons) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 0;   // top row
    Feed(move);
    EXPECT_EQ(Input::mousePosition(), (InputVector2{10.0f, 199.0f}));

    MouseButton(SDL_BUTTON_RIGHT, true, 30, 199);   // bottom row
    EXPECT_EQ(Input::mousePosition(), (InputVector2{30.0f, 0.0f}));
    // SDL numbers the buttons left 1, middle 2, right 3, while Input uses left 0, right 1, middle
    // 2. Checking that button 0 is up catches a number passed on with a plain shift.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    MouseButton(SDL_BUTTON_RIGHT, false, 30, 199);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    MouseButton(SDL_BUTTON_LEFT, true, 0, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    MouseButton(SDL_BUTTON_MIDDLE, true, 0, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
}

TEST_F(DesktopBackendTest, WheelAndTypedTextLastOneFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // Queued without a frame of its own: the Feed below pumps both events together, so wheel and
    // text have to arrive in the same frame.
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // An "h" and a two-byte UTF-8 letter, to show that text passes through as bytes and is not cut
    // to ASCII. With the terminator it takes 4 bytes of the event's fixed buffer.
    std::strcpy(text.text.text, "h\xc3\xa9");
    Feed(text);
    EXPECT_EQ(Input::mouseScrollDelta().y, 2.0f);
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9");
    RunFrames(1);
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(DesktopBackendTest, QuitEventAsksTheApplicationToQuit) {
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);
    EXPECT_TRUE(Application::quitRequested());
}

// The new size comes from the event alone, data1 as the width and data2 as the height. Present
// must then upload a picture of the new size, not of the 320 by 200 the window was opened with.
TEST_F(DesktopBackendTest, ResizingTheWindowResizesScreenAndUpload) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 640;
    resize.window.data2 = 360;
    Feed(resize);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    backend.Present();
    EXPECT_EQ(backend.presentedWidth(), 640);
    EXPECT_EQ(backend.presentedHeight(), 360);
}

// The window's renderer, found among the windows SDL has open.
SDL_Renderer* OpenRenderer() {
    // SDL hands out window ids counting up from 1 and does not start again for each window, so
    // after earlier tests the open one can have a higher id. The first id that still has a window
    // wins.
    for (Uint32 id = 1; id < 256; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetRenderer(w);
    }
    return nullptr;
}

TEST_F(DesktopBackendTest, PresentShowsTheScreenTheRightWayUp) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1280;
    resize.window.data2 = 720;
    Feed(resize);
    content::RegisterUiTestScene();
    SceneManager::LoadScene("UiTestScene");
    // The scene needs frames to load and draw before there is a picture to check. Each pass keeps
    // the order of a real main loop: events, frame, present.
    for (int i = 0; i < 3; ++i) {
        backend.PumpEvents();
        RunFrames(1);
        backend.Present();
    }
    EXPECT_EQ(backend.presentedWidth(), Screen::width());
    EXPECT_EQ(backend.presentedHeight(), Screen::height());

    // Only the software renderer reads back what was presented.
    if (!backend.softwareRenderer()) GTEST_SKIP() << "accelerated renderer";
    SDL_Renderer* renderer = OpenRenderer();
    ASSERT_NE(renderer, nullptr);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
    // The window keeps its real size (SDL never saw the pushed resize): the frame is scaled.
    auto windowRow = [&](int screenY) { return (Screen::height() - 1 - screenY) * h / Screen::height(); };
    auto windowCol = [&](int screenX) { return screenX * w / Screen::width(); };
    auto read = [&](int screenX, int screenY) {
        SDL_Rect r{windowCol(screenX), windowRow(screenY), 1, 1};
        std::uint8_t px[4] = {};
        // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, and the pitch of
        // 4 is one pixel. EXPECT is needed here because ASSERT returns void, which a lambda with a
        // result cannot do.
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4), 0) << SDL_GetError();
        return std::vector<int>{px[0], px[1], px[2]};
    };
    // Six screen pixels in from the left edge at the button's middle height. The tolerance of 4
    // leaves room for rounding and scaling.
    std::vector<int> button = read(L::kButtonX - L::kButtonW / 2 + 6, L::kButtonY);
    EXPECT_NEAR(button[0], 51, 4);
    EXPECT_NEAR(button[1], 179, 4);
    EXPECT_NEAR(button[2], 77, 4);
    std::vector<int> corner = read(5, 5);
    EXPECT_NEAR(corner[0], 13, 4);
    EXPECT_NEAR(corner[2], 20, 4);
}

// Uses no fixture, since that would already have opened a window with the dummy driver.
TEST(DesktopBackendDisplay, WithoutADisplayOpenFails) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    DesktopBackend backend;
    EXPECT_FALSE(backend.Open("test", 320, 200));
    EXPECT_FALSE(backend.isOpen());
    backend.PumpEvents();
    backend.Present();   // both harmless without a window
    // The environment belongs to the whole process, so the working driver name is put back for
    // later tests.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

} // namespace

// A virtual game controller, as SDL offers for tests.
class DesktopControllerTest : public DesktopBackendTest {
protected:
    void SetUp() override {
        DesktopBackendTest::SetUp();
        // The dummy window never has focus, and SDL drops pad input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // SDL refuses a description whose version field is not set. The axis and button counts are
        // those of SDL's controller enums, so the tests can pass enum values as joystick indices.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        // The calls that set virtual buttons and axes need an open joystick, not the device index
        // that attaching returned.
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Lets the backend take in the new device, so every test starts with the pad already
        // known.
        Frame();
    }
    void TearDown() override {
        // Null when SetUp failed before opening it or when a test has closed it already.
        if (joystick) SDL_JoystickClose(joystick);
        DesktopBackendTest::TearDown();
    }
    // The virtual setters only store a value. SDL_JoystickUpdate turns stored changes into events,
    // so it has to run before the backend pumps.
    void Frame() {
        SDL_JoystickUpdate();
        backend.PumpEvents();
        RunFrames(1);
    }
    SDL_Joystick* joystick = nullptr;
};

TEST_F(DesktopControllerTest, PadButtonsAndAxesReachInput) {
    ASSERT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Test Pad"}));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::JoystickButton0));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));

    // The range is lopsided, yet both ends must give a full 1. EXPECT_FLOAT_EQ allows only a few
    // units in the last place, so 32767 / 32768 = 0.99997 would fail.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy1 Axis 1"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy1 Axis 4"), -1.0f);
}

// The button and the stick are still held when the pad goes away, and the test sends no release
// for them. The backend must produce the key-up edge and the zero axis itself, or they would stay
// stuck.
TEST_F(DesktopControllerTest, UnpluggingReleasesItsButtonsAndAxes) {
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame();
    ASSERT_TRUE(Input::GetKey(KeyCode::JoystickButton1));
    ASSERT_FLOAT_EQ(Input::GetAxis("Joy1 Axis 1"), 1.0f);
    SDL_JoystickClose(joystick);
    // Keeps TearDown from closing the same joystick a second time.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(0);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton1));
    EXPECT_EQ(Input::GetAxis("Joy1 Axis 1"), 0.0f);
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

TEST_F(DesktopControllerTest, PadStickAndBReachTheNavigatorsKeys) {
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(UIKeyNavigation::kPadRight));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_RELEASED);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(UIKeyNavigation::kPadRight));

    // The stick counts past half way; its y runs up.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -8000);
    Frame();
    EXPECT_FALSE(Input::GetKey(UIKeyNavigation::kPadUp));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(UIKeyNavigation::kPadUp));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(UIKeyNavigation::kPadUp));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(UIKeyNavigation::kPadBack));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}


// Left and down are held together to show that the two axes are independent. Down then changes to
// up within one frame, so axis 8 must go from 1 straight to -1. As on SDL's sticks, up is
// negative.
TEST_F(DesktopControllerTest, TheDirectionPadIsAlsoTwoAxesAndBCanLeaveEscapeAlone) {
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy1 Axis 7"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy1 Axis 8"), 1.0f);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    Frame();
    EXPECT_EQ(Input::GetAxis("Joy1 Axis 7"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy1 Axis 8"), -1.0f);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);

    // While the game reads B itself it is no Escape.
    Input::SetPadBackIsEscape(false);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    Frame();
    // The setting is static and would outlast this test, while others expect B to act as Escape.
    Input::SetPadBackIsEscape(true);
}
