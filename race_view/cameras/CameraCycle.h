#pragma once
// The chase camera's views as the player steps through them: the cycle the camera button and
// its key walk, the view after the current one, and the view a request ends up showing.
#include <vector>

#include "race_view/cameras/CamType.h"

struct CameraCycleChoices {
    bool ballGame = true;   // the scene plays a ball toward goals
    bool drift = false;     // the drift view is switched on
    bool fixed = false;     // the fixed view is switched on
};

// The ball view first in a ball game, the front view, the drift and fixed views when switched
// on, the dash view last.
std::vector<CamType> CameraCycle(const CameraCycleChoices& choices);
// The view after `current`, wrapping to the first; a view outside the cycle gives the first,
// except the ball view outside it, which returns to `remembered`.
CamType ViewAfter(const std::vector<CamType>& cycle, CamType current, CamType remembered);
// The view a camera type shows: the ball view needs a ball game, elsewhere the ball type shows
// `remembered` (or the front view); every other type shows itself.
CamType ViewShown(CamType type, bool ballGame, CamType remembered);
