#pragma once
// A track item's catalogue state, read by the page strip under the track carousel.
#include "engine/Behaviour.h"

class LevelInformation : public engine::Behaviour {
public:
    bool isLocked = false;
};
