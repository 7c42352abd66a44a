#pragma once
// The device's screen: size, density, safe area, orientation and sleep setting.
// Set by the backend, or by tests.

namespace engine {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const ScreenRect&) const = default;
};

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,
};

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetSize(int width, int height);

    static float dpi();
    static void SetDpi(float dpi);

    // The whole screen until a safe area is set.
    static ScreenRect safeArea();
    static void SetSafeArea(const ScreenRect& area);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);

    static void ResetForTests();
};

} // namespace engine
