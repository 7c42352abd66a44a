#pragma once
// Added to a car when one of its tyres bursts; holds its settings only.
#include "engine/Behaviour.h"

class carTyrePuncher : public engine::Behaviour {
public:
    int puncheredWheel = -1;
    float flipDownTimmer = 5.0f;

    void OnStart() override;
};
