#pragma once
// The device's own short vibration. Headless, each call is counted so tests can see it.
namespace engine {

class Handheld {
public:
    static void Vibrate();
    static int vibrateCount();
    static void ResetForTests();
};

} // namespace engine
