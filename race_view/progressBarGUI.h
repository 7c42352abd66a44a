#pragma once
// A segmented progress bar. So far only its value.
#include "engine/Behaviour.h"

class progressBarGUI : public engine::Behaviour {
public:
    int progress = 100;      // percent filled
};
