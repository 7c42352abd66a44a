#include "race_view/hud/NosAnimation.h"

void NosAnimation::PlayNosAnimationOpen() {
    open = true;
    ++plays;
    t = 0.0f;
    min = 0.0f;
    max = 2.0f;
}

void NosAnimation::PlayNosAnimationClose() {
    open = false;
    ++plays;
    t = 0.0f;
    min = 2.0f;
    max = 0.0f;
}
