#pragma once
// A headdress shown off the car: sways its object gently about its local z axis (the helmet
// market's cloth). Helmet copies worn by the garage driver drop it.
#include "engine/Behaviour.h"

class HeaddressSway : public engine::Behaviour {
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
