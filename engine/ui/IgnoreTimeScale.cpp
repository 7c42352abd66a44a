/*
 * Measures real time between calls, clamped to 0 to 1 second, so a 3 second stall counts as 1;
 * activation restarts the measurement.
 */
#include "engine/ui/IgnoreTimeScale.h"

#include "engine/Time.h"

namespace engine {

void IgnoreTimeScale::OnActivated() {
    last_ = Time::realtimeSinceStartupAsDouble();
    delta_ = 0.0f;
}

float IgnoreTimeScale::UpdateRealTimeDelta() {
    double now = Time::realtimeSinceStartupAsDouble();
    if (last_ < 0.0) last_ = now;
    double d = now - last_;
    last_ = now;
    if (d < 0.0) d = 0.0;
    if (d > 1.0) d = 1.0;
    delta_ = static_cast<float>(d);
    return delta_;
}

} // namespace engine
