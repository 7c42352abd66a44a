#pragma once
// The cloth of a driver's headdress: sways its object gently about its local z axis.
// Helmet copies worn in the garage drop it.
#include "engine/Behaviour.h"

class GhutraAnimation : public engine::Behaviour {
public:
    float degrees = 4.0f;      // swing either side
    float period = 2.2f;       // seconds per full swing

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    float rest_ = 0.0f;
    float time_ = 0.0f;
};
