/*
 * Keeps one process-wide record of screen settings behind static getters and setters. Setters just
 * store what they are given, with no range checks, and getters read it back; the safe area is the
 * one value that may be computed instead.
 */
#include "engine/Screen.h"

#include <optional>

namespace engine {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 160.0f;
    std::optional<ScreenRect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool fullScreen = true;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    SetSize(width, height);
    State().fullScreen = fullScreen;
}

void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}

float Screen::dpi() { return State().dpi; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

// Until a safe area is set it follows the size: after SetSize(1920, 1080) it is 0, 0, 1920, 1080.
// Once set, later size changes don't alter it.
ScreenRect Screen::safeArea() {
    const auto& s = State();
    if (s.safeArea) return *s.safeArea;
    return ScreenRect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const ScreenRect& area) { State().safeArea = area; }

ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

bool Screen::fullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { State().fullScreen = fullScreen; }

// Also drops a safe area that was set, so it follows the size again.
void Screen::ResetForTests() { State() = ScreenState{}; }

} // namespace engine
