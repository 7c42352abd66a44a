#pragma once
// A HUD progress bar. So far the progress value its owners write (0 to 100).
#include "engine/Behaviour.h"

class progressBarGUI : public engine::Behaviour {
public:
    int progress = 0;
};
