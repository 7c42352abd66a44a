#pragma once
// A real-time clock for interface components, independent of the game's time scale. Steps
// are handed out in whole milliseconds; the remainder carries to the next step, and time
// beyond 1 s in one step is dropped.
#include "engine/Behaviour.h"

namespace QVStandardExt {

class IgnoreTimeScale : public engine::Behaviour {
public:
    float realTime() const { return mRt; }
    float realTimeDelta() const { return mTimeDelta; }
    // Reads the real clock and returns the step since the previous call, in seconds.
    float UpdateRealTimeDelta();

protected:
    void OnActivated() override;

    float mRt = 0.0f;
    float mTimeStart = 0.0f;
    float mTimeDelta = 0.0f;
    float mActual = 0.0f;
    bool mTimeStarted = false;
};

} // namespace QVStandardExt
