/*
 * Turns one snapshot of pad buttons and stick into press and release edges on four navigation keys
 * in Input. Each direction keeps its held flag and next repeat time between calls, so Feed acts on
 * the difference from the previous snapshot.
 */
#include "engine/desktop/GamepadNavigation.h"

#include "engine/Input.h"
#include "engine/ui/UIKeyNavigation.h"

namespace engine {

void GamepadNavigation::Feed(const GamepadDirections& g, double now) {
    const bool held[4] = {g.up || g.stickY > kStickThreshold, g.down || g.stickY < -kStickThreshold,
                          g.left || g.stickX < -kStickThreshold, g.right || g.stickX > kStickThreshold};
    const KeyCode keys[4] = {UIKeyNavigation::kPadUp, UIKeyNavigation::kPadDown, UIKeyNavigation::kPadLeft,
                             UIKeyNavigation::kPadRight};
    for (int i = 0; i < 4; ++i) {
        Direction& d = directions_[i];
        if (held[i] && !d.held) {
            Input::SetKey(keys[i], true);
            // A press at 10.0 s first repeats at 10.4 s, then at least 0.15 s apart, as each
            // repeat is timed from the call that made it.
            d.nextRepeat = now + kRepeatDelay;
        } else if (held[i] && now >= d.nextRepeat) {
            // Released and pressed again within the frame: a fresh press edge while held.
            Input::SetKey(keys[i], false);
            Input::SetKey(keys[i], true);
            d.nextRepeat = now + kRepeatInterval;
        } else if (!held[i] && d.held) {
            Input::SetKey(keys[i], false);
        }
        d.held = held[i];
    }
}

// An empty snapshot can only reach the release branch, so the time given here is not used.
void GamepadNavigation::Reset() { Feed(GamepadDirections{}, 0.0); }

} // namespace engine
