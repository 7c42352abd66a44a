/*
 * Runs the engine in an SDL window. Open picks one of two display paths, an OpenGL context with
 * its GlRenderer or an SDL renderer with a streaming texture, and Close undoes either. PumpEvents
 * drains SDL's queue through Handle, which updates the controller list and publishes keys,
 * pointer, text and axes to Input; buttons shared by several controllers are recomputed from that
 * list rather than toggled. Present then shows the ScreenBuffer, flipping its rows on the CPU
 * path. A non-null window marks the backend as open, and a flag shared by all instances limits the
 * process to one.
 */
#include "engine/desktop/DesktopBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/desktop/GamepadNavigation.h"
#include "engine/desktop/KeyText.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {
namespace {

static_assert(sizeof(Color32) == 4, "screen pixels are uploaded as RGBA bytes");

constexpr int kControllerButtons = SDL_CONTROLLER_BUTTON_MAX;

struct KeyPair {
    SDL_Keycode sdl;
    KeyCode key;
};

// Keys whose SDL code is not the character itself.
constexpr KeyPair kKeyTable[] = {
    {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_INSERT, KeyCode::Insert}, {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End}, {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6}, {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11}, {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13}, {SDLK_F14, KeyCode::F14}, {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock}, {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock}, {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt}, {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RGUI, KeyCode::RightCommand}, {SDLK_LGUI, KeyCode::LeftCommand}, {SDLK_MODE, KeyCode::AltGr},
    {SDLK_HELP, KeyCode::Help}, {SDLK_PRINTSCREEN, KeyCode::Print}, {SDLK_SYSREQ, KeyCode::SysReq},
    {SDLK_PAUSE, KeyCode::Pause}, {SDLK_MENU, KeyCode::Menu}, {SDLK_APPLICATION, KeyCode::Menu},
    {SDLK_CLEAR, KeyCode::Clear},
};

// SDL codes below 128 are the characters themselves, as are the engine's codes there.
KeyCode FromSdlKey(SDL_Keycode sdl) {
    if (sdl > 0 && sdl < 128) {
        auto key = static_cast<KeyCode>(sdl);
        // A code the engine has no name for is dropped rather than passed on as a KeyCode.
        return KeyCodeName(key)[0] != '\0' ? key : KeyCode::None;
    }
    for (const auto& p : kKeyTable) {
        if (p.sdl == sdl) return p.key;
    }
    return KeyCode::None;
}

// SDL numbers left, middle, right, x1, x2 from 1; the engine left, right, middle from 0.
int FromSdlMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// State of one open controller, indexed by SDL's button and axis numbers. Copying it copies the
// handle without taking ownership; a listed handle is closed by RemoveController or Close.
struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, kControllerButtons> buttons{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
};

// The direction pad's axes come after SDL's own ("Joy1 Axis 7" and "Joy1 Axis 8").
constexpr int kPadAxisX = SDL_CONTROLLER_AXIS_MAX, kPadAxisY = SDL_CONTROLLER_AXIS_MAX + 1;

// Both numbers are one-based in the name: pad 0, axis 0 is "Joy1 Axis 1".
std::string AxisName(int pad, int axis) {
    return "Joy" + std::to_string(pad + 1) + " Axis " + std::to_string(axis + 1);
}

// Without a display SDL falls back to drivers that show nothing; those only when asked for.
bool RealDisplay() {
    // Null until the video subsystem is initialised, so Open asks only after SDL_Init.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // SDL_VIDEODRIVER=dummy is accepted; a dummy driver SDL chose by itself is not.
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

// The game runs as on a phone: a shown on-screen keyboard takes the window's typing, as the
// phone's own keyboard would; otherwise it is the frame's typed text.
void TypeText(std::string_view typed) {
    if (!TouchScreenKeyboard::TypeIntoVisible(typed)) Input::AddInputString(std::string(typed));
}

// Shared by all backends of the process: Open sets it once a window is up, Close clears it.
bool& BackendOpen() {
    static bool open = false;
    return open;
}

} // namespace

// The SDL state behind the backend. After a successful Open either glContext and gl are set, or
// renderer is; texture and staging serve only the renderer path.
struct DesktopBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_GLContext glContext = nullptr;
    std::unique_ptr<gl::GlRenderer> gl;
    int textureWidth = 0;
    int textureHeight = 0;
    bool software = false;
    bool controllers = false;
    // A pad's position here is its joystick number, so removing one renumbers those behind it.
    std::vector<Controller> pads;
    std::vector<std::uint8_t> staging;
    GamepadNavigation navigation;
    bool escapeKey = false;   // the keyboard's; a controller's B is Escape too

    void Handle(const SDL_Event& e);
    void HandleWindow(const SDL_WindowEvent& w);
    void AddController(int deviceIndex);
    void RemoveController(SDL_JoystickID id);
    void PublishControllerButton(int button);
    void PublishEscape();
    void FeedNavigation();
    void PublishJoystickNames();
    void PublishPadAxes();
    int PadIndex(SDL_JoystickID id) const;
    bool EnsureTexture(int width, int height);
    bool OpenGlWindow(const std::string& title, int width, int height, std::string& reason);
    void CloseGl();
};

// Creates window, context and GL renderer together. On failure it fills reason and leaves all
// three empty, which lets Open start again with a plain window.
bool DesktopBackend::Impl::OpenGlWindow(const std::string& title, int width, int height, std::string& reason) {
    // SDL reads these when the window and context are created, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    if (window) glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        // Read before CloseGl, whose SDL calls could replace the message.
        reason = SDL_GetError();
        CloseGl();
        return false;
    }
    gl = std::make_unique<gl::GlRenderer>();
    if (!gl->Init()) {
        reason = "OpenGL 3.3 core does not run the renderer";
        CloseGl();
        return false;
    }
    // The frame loop paces itself.
    SDL_GL_SetSwapInterval(0);
    RenderBackend::SetCurrent(gl.get());
    return true;
}

// Accepts a half-built state. The renderer shuts down while its context still exists, and the
// context goes before its window.
void DesktopBackend::Impl::CloseGl() {
    if (gl) {
        // Withdraws the pointer before the object dies, but leaves alone a different backend that
        // has been set since.
        if (RenderBackend::Current() == gl.get()) RenderBackend::SetCurrent(nullptr);
        gl->Shutdown();
        gl.reset();
    }
    if (glContext) SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

// Constructor and destructor are defined here because unique_ptr needs the complete Impl to
// destroy it.
DesktopBackend::DesktopBackend() : impl_(std::make_unique<Impl>()) {}

DesktopBackend::~DesktopBackend() { Close(); }

// Tries OpenGL if asked, then an accelerated SDL renderer, then a software one. A failure after
// SDL_Init ends in SDL_Quit, so a later Open starts afresh.
bool DesktopBackend::Open(const std::string& title, int width, int height, DesktopRenderer renderer) {
    // Opening an open backend succeeds without applying the new title, size or renderer.
    if (impl_->window) return true;
    if (BackendOpen()) {
        Logger::LogWarning("DesktopBackend: a window is already open");
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Logger::LogWarning(std::string("DesktopBackend: no display, running without a window (") + SDL_GetError() + ")");
        return false;
    }
    if (!RealDisplay()) {
        Logger::LogWarning("DesktopBackend: no display, running without a window");
        SDL_Quit();
        return false;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::string reason;
    if (renderer == DesktopRenderer::OpenGL && !impl_->OpenGlWindow(title, width, height, reason))
        Logger::LogWarning("DesktopBackend: no OpenGL context (" + reason + "), drawing with the CPU rasteriser");
    // Reached without a context both when the CPU path was asked for and when OpenGL failed; the
    // window is null in either case.
    if (!impl_->glContext)
        impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_RESIZABLE);
    if (impl_->window && !impl_->glContext) {
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
        if (!impl_->renderer) {
            impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
            impl_->software = impl_->renderer != nullptr;
        }
    }
    if (!impl_->renderer && !impl_->glContext) {
        Logger::LogWarning(std::string("DesktopBackend: cannot open a window (") + SDL_GetError() + ")");
        if (impl_->window) SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
        SDL_Quit();
        return false;
    }
    BackendOpen() = true;
    // Game controllers are optional: without them the window still works.
    impl_->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    SDL_StartTextInput();
    // The window system may grant another size than requested, so the screen takes the size
    // actually obtained.
    int w = width, h = height;
    SDL_GetWindowSize(impl_->window, &w, &h);
    Screen::SetResolution(w, h, false);
    Input::SetMousePresent(true);
    // The handler holds a bare window pointer, so Close has to remove it before destroying the
    // window.
    SDL_Window* flashed = impl_->window;
    Application::SetAttentionHandler([flashed] { SDL_FlashWindow(flashed, SDL_FLASH_UNTIL_FOCUSED); });
    return true;
}

// Does nothing when already closed, so the destructor may follow an explicit call.
void DesktopBackend::Close() {
    if (!impl_->window) return;
    Application::SetAttentionHandler({});
    for (auto& pad : impl_->pads) SDL_GameControllerClose(pad.handle);
    impl_->pads.clear();
    Input::SetJoystickNames({});
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    // Also destroys the window of the CPU path, hence the texture and renderer are released above.
    impl_->CloseGl();
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->texture = nullptr;
    impl_->renderer = nullptr;
    impl_->window = nullptr;
    impl_->textureWidth = impl_->textureHeight = 0;
    SDL_Quit();
    BackendOpen() = false;
}

bool DesktopBackend::isOpen() const { return impl_->window != nullptr; }
// On the OpenGL path no texture exists; Present stores the frame's size in the same fields.
int DesktopBackend::presentedWidth() const { return impl_->textureWidth; }
int DesktopBackend::presentedHeight() const { return impl_->textureHeight; }
bool DesktopBackend::softwareRenderer() const { return impl_->software; }
bool DesktopBackend::openGL() const { return impl_->gl != nullptr; }

void DesktopBackend::PumpEvents() {
    if (!impl_->window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e);
    // Runs on every pump, even without events, because a held direction repeats with time rather
    // than with new events.
    impl_->FeedNavigation();
}

// The pads' directions and left sticks, together, as the navigator's direction buttons.
void DesktopBackend::Impl::FeedNavigation() {
    GamepadDirections held;
    for (const auto& p : pads) {
        held.up = held.up || p.buttons[SDL_CONTROLLER_BUTTON_DPAD_UP];
        held.down = held.down || p.buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN];
        held.left = held.left || p.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT];
        held.right = held.right || p.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT];
        const float x = p.axes[SDL_CONTROLLER_AXIS_LEFTX], y = -p.axes[SDL_CONTROLLER_AXIS_LEFTY];   // SDL's y runs down
        // For each axis the stick pushed furthest wins: 0.2 on one pad and -0.9 on another give
        // -0.9.
        if (std::fabs(x) > std::fabs(held.stickX)) held.stickX = x;
        if (std::fabs(y) > std::fabs(held.stickY)) held.stickY = y;
    }
    navigation.Feed(held, static_cast<double>(SDL_GetTicks64()) / 1000.0);
}

void DesktopBackend::Impl::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = FromSdlKey(e.key.keysym.sym);
            if (key == KeyCode::Escape) {
                // Only remembers the keyboard's half; PublishEscape combines it with the
                // controllers' B.
                escapeKey = e.type == SDL_KEYDOWN;
                PublishEscape();
            } else if (key != KeyCode::None) {
                Input::SetKey(key, e.type == SDL_KEYDOWN);
            }
            // Fields delete and submit from the typed text; repeats count as presses.
            if (e.type == SDL_KEYDOWN)
                if (std::string_view typed = KeyDownText(key); !typed.empty()) TypeText(typed);
            break;
        }
        case SDL_TEXTINPUT:
            // The length search stops at the end of SDL's fixed array, terminator or not.
            TypeText(std::string_view(e.text.text, strnlen(e.text.text, sizeof(e.text.text))));
            break;
        case SDL_TEXTEDITING:
            Input::SetCompositionString(std::string(e.edit.text, strnlen(e.edit.text, sizeof(e.edit.text))));
            break;
        case SDL_MOUSEMOTION:
            // The engine counts rows from the bottom of the screen.
            Input::SetMousePosition(static_cast<float>(e.motion.x), static_cast<float>(Screen::height() - 1 - e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The position goes first, so the click is paired with where it happened even without
            // a preceding motion event. On a screen 1080 rows high, SDL's y 0 becomes 1079.
            Input::SetMousePosition(static_cast<float>(e.button.x), static_cast<float>(Screen::height() - 1 - e.button.y));
            int button = FromSdlMouseButton(e.button.button);
            if (button >= 0) Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports both directions negated; this turns them back.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::AddMouseScroll(sign * static_cast<float>(e.wheel.x), sign * static_cast<float>(e.wheel.y));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here the which field is a device index, while in the removal event below it is an
            // instance id.
            AddController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemoveController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int pad = PadIndex(e.cbutton.which);
            int button = e.cbutton.button;
            // Drops events of controllers that are not in the list and button numbers beyond the
            // array.
            if (pad < 0 || button < 0 || button >= kControllerButtons) break;
            // Stored before publishing, since PublishControllerButton works out the shared state
            // from the list.
            pads[static_cast<std::size_t>(pad)].buttons[static_cast<std::size_t>(button)] = e.type == SDL_CONTROLLERBUTTONDOWN;
            PublishControllerButton(button);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int pad = PadIndex(e.caxis.which);
            if (pad < 0) break;
            int axis = e.caxis.axis;
            if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) break;
            // SDL's range is -32768 to 32767, so the lowest value lands just under -1 and is
            // clamped.
            float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            pads[static_cast<std::size_t>(pad)].axes[static_cast<std::size_t>(axis)] = value;
            // Published with SDL's sign, y growing downward; FeedNavigation flips it for its own
            // use.
            Input::SetAxis(AxisName(pad, axis), value);
            break;
        }
        default:
            break;
    }
}

void DesktopBackend::Impl::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Empty sizes are ignored, and the full-screen flag is passed through unchanged.
            if (w.data1 > 0 && w.data2 > 0) Screen::SetResolution(w.data1, w.data2, Screen::fullScreen());
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool focused = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            Application::SetFocused(focused);
            Engine::SendAppFocus(focused);
            break;
        }
        case SDL_WINDOWEVENT_ENTER:
            Input::SetMousePresent(true);
            break;
        default:
            break;
    }
}

// Finds a controller by instance id, which stays fixed while its index can shift; -1 when it is
// not in the list.
int DesktopBackend::Impl::PadIndex(SDL_JoystickID id) const {
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (pads[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void DesktopBackend::Impl::AddController(int deviceIndex) {
    if (!controllers) return;
    // Steering wheels belong to the wheel library, not to the menu's pad.
    if (SDL_JoystickGetDeviceType(deviceIndex) == SDL_JOYSTICK_TYPE_WHEEL) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (PadIndex(id) >= 0) {
        SDL_GameControllerClose(handle);   // already open: SDL hands out the same one
        return;
    }
    // Joins at the end with nothing pressed and its axes at zero, so existing pads keep their
    // numbers.
    pads.push_back(Controller{handle, id, {}});
    PublishJoystickNames();
}

// Removes the pad first and republishes afterwards, so that what it contributed is recomputed
// without it.
void DesktopBackend::Impl::RemoveController(SDL_JoystickID id) {
    int pad = PadIndex(id);
    if (pad < 0) return;
    // The copy outlives the erase: its buttons show what to release, and its handle is still to be
    // closed.
    Controller gone = pads[static_cast<std::size_t>(pad)];
    pads.erase(pads.begin() + pad);
    for (int b = 0; b < kControllerButtons; ++b) {
        // This does not wait for a release event: a button it held goes up unless another pad
        // still holds it.
        if (gone.buttons[static_cast<std::size_t>(b)]) PublishControllerButton(b);
    }
    // The pads after it move down a number: their axes go under their new names.
    for (int i = pad; i <= static_cast<int>(pads.size()); ++i) {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            // The loop runs one past the last pad. With pad 0 of three removed, Joy1 and Joy2 take
            // the values of the former second and third, and Joy3 is zeroed.
            bool live = i < static_cast<int>(pads.size());
            Input::SetAxis(AxisName(i, a), live ? pads[static_cast<std::size_t>(i)].axes[static_cast<std::size_t>(a)] : 0.0f);
        }
    }
    // The number that no longer has a pad; PublishPadAxes covers only listed pads, so its
    // direction axes are cleared by hand.
    const int vacated = static_cast<int>(pads.size());
    Input::SetAxis(AxisName(vacated, kPadAxisX), 0.0f);
    Input::SetAxis(AxisName(vacated, kPadAxisY), 0.0f);
    PublishPadAxes();
    SDL_GameControllerClose(gone.handle);
    PublishJoystickNames();
}

// The engine's joystick buttons are shared by all pads: held while any pad holds it.
// The pad's directions go through the navigation feed (threshold and repeat); B is Escape too.
void DesktopBackend::Impl::PublishControllerButton(int button) {
    // Relies on SDL numbering up, down, left and right consecutively.
    if (button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        PublishPadAxes();
        return;
    }
    if (button == SDL_CONTROLLER_BUTTON_B) PublishEscape();
    bool held = std::any_of(pads.begin(), pads.end(),
                            [&](const Controller& p) { return p.buttons[static_cast<std::size_t>(button)]; });
    // SDL's button number is the offset: A gives JoystickButton0, B the code after it.
    Input::SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button), held);
}

// Escape has two sources, so it stays down until both are up. The padBackIsEscape setting is read
// here, so a change to it shows when either source next changes.
void DesktopBackend::Impl::PublishEscape() {
    bool back = Input::padBackIsEscape() &&
                std::any_of(pads.begin(), pads.end(), [](const Controller& p) { return p.buttons[SDL_CONTROLLER_BUTTON_B]; });
    Input::SetKey(KeyCode::Escape, escapeKey || back);
}

// Each pad's direction pad as two axes after its SDL axes: x (left -1, right +1), then y
// (up -1, down +1).
void DesktopBackend::Impl::PublishPadAxes() {
    for (std::size_t i = 0; i < pads.size(); ++i) {
        const auto& b = pads[i].buttons;
        // Opposite directions held together cancel to 0.
        const float x = (b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] ? 1.0f : 0.0f) - (b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] ? 1.0f : 0.0f);
        const float y = (b[SDL_CONTROLLER_BUTTON_DPAD_DOWN] ? 1.0f : 0.0f) - (b[SDL_CONTROLLER_BUTTON_DPAD_UP] ? 1.0f : 0.0f);
        Input::SetAxis(AxisName(static_cast<int>(i), kPadAxisX), x);
        Input::SetAxis(AxisName(static_cast<int>(i), kPadAxisY), y);
    }
}

void DesktopBackend::Impl::PublishJoystickNames() {
    std::vector<std::string> names;
    for (const auto& p : pads) {
        const char* name = SDL_GameControllerName(p.handle);
        // A nameless controller keeps an empty entry, so list positions still match pad numbers.
        names.emplace_back(name ? name : "");
    }
    Input::SetJoystickNames(names);
}

// Makes the streaming texture match the frame, recreating it only on a size change. A failure
// leaves no texture and size 0, so the next frame tries again.
bool DesktopBackend::Impl::EnsureTexture(int width, int height) {
    if (texture && textureWidth == width && textureHeight == height) return true;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth = textureHeight = 0;
    if (!texture) {
        Logger::LogError(std::string("DesktopBackend: cannot create the screen texture (") + SDL_GetError() + ")");
        return false;
    }
    // Copies pixels as they are; otherwise the screen's alpha could mix with the cleared
    // background.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    textureWidth = width;
    textureHeight = height;
    return true;
}

void DesktopBackend::Present() {
    if (!impl_->window) return;
    const RenderTexture& screen = ScreenBuffer::Get();
    const int w = screen.width(), h = screen.height();
    // A pixel store that does not match the stated size is not shown; if it were too short, the
    // row copies below would read past its end.
    if (screen.pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
    if (impl_->gl) {
        int dw = w, dh = h;
        // The drawable can differ in size from the screen, so the renderer gets both.
        SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
        impl_->gl->DrawToDefaultFramebuffer(screen, dw, dh);
        SDL_GL_SwapWindow(impl_->window);
        impl_->textureWidth = w;
        impl_->textureHeight = h;
        return;
    }
    if (!impl_->EnsureTexture(w, h)) return;
    // The screen's rows run from the bottom; SDL's from the top.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Color32);
    impl_->staging.resize(rowBytes * static_cast<std::size_t>(h));
    const auto* src = reinterpret_cast<const std::uint8_t*>(screen.pixels().data());
    for (int y = 0; y < h; ++y) {
        // Row y goes to h - 1 - y: with three rows, 0 lands on 2 and 1 stays.
        std::memcpy(impl_->staging.data() + static_cast<std::size_t>(h - 1 - y) * rowBytes,
                    src + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    SDL_UpdateTexture(impl_->texture, nullptr, impl_->staging.data(), static_cast<int>(rowBytes));
    SDL_RenderClear(impl_->renderer);
    // Null rectangles stretch the whole texture over the whole window.
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

} // namespace engine
