#pragma once
// A game controller's pad and left stick as the four direction buttons the keyboard navigator
// reads (UIKeyNavigation::kPadUp ...): a stick counts past a threshold, and a held direction
// repeats after a delay, as a held key would. Fed into Input once per frame.
namespace engine {

struct GamepadDirections {
    bool up = false, down = false, left = false, right = false;   // the pad's buttons
    float stickX = 0.0f;   // -1 left .. +1 right
    float stickY = 0.0f;   // -1 down .. +1 up
};

class GamepadNavigation {
public:
    static constexpr float kStickThreshold = 0.5f;
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.15;

    // What every controller holds together now; now in seconds of any steady clock.
    void Feed(const GamepadDirections& held, double now);
    // Every direction let go.
    void Reset();

private:
    struct Direction {
        bool held = false;
        double nextRepeat = 0.0;
    };
    Direction directions_[4];
};

} // namespace engine
