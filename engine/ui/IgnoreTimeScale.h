#pragma once
// Base of components that animate in real time when the game's time scale is 0.
#include "engine/Behaviour.h"

namespace engine {

class IgnoreTimeScale : public Behaviour {
public:
    // Real seconds since the last call (at most one second); call once per frame.
    float UpdateRealTimeDelta();
    float realTimeDelta() const { return delta_; }

protected:
    void OnActivated() override;

private:
    double last_ = -1.0;
    float delta_ = 0.0f;
};

} // namespace engine
