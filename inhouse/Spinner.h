#pragma once
// A busy indicator turning about its own forward axis at stepSize degrees per game second.
#include "engine/Behaviour.h"

namespace QVStandardExt::HUD {

class Spinner : public engine::Behaviour {
public:
    float stepSize = 5.0f;

protected:
    void OnFrame() override;
};

} // namespace QVStandardExt::HUD
