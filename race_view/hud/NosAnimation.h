#pragma once
// The nitro glow of a car: the opening clip ramps the glow up, the closing clip down. So far
// the two plays the session's nitro switch makes.
#include "engine/Behaviour.h"

class NosAnimation : public engine::Behaviour {
public:
    float min = 0.0f;
    float max = 0.0f;
    float t = 0.0f;
    bool open = false;   // the last play was the opening one
    int plays = 0;

    void PlayNosAnimationOpen();
    void PlayNosAnimationClose();
};
