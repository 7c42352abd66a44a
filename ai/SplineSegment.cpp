/*
 * Finds the spline segment for a track fraction and logs the warning for a stalled chord sum.
 */
#include "ai/SplineSegment.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/Mathf.h"

SplineSegment SplineSegment::At(std::size_t L, bool closedPath, float t) {
    if (closedPath && (t < 0.0f || t > 1.0f)) t = t - std::floor(t);
    const int last = static_cast<int>(L) - 4;
    const float s = t * static_cast<float>(L - 3);
    int k = engine::Mathf::FloorToInt(s);   // the most negative integer for an infinite or NaN s
    // With L = 7, t = 1 gives s = 4; clamping k to 3 leaves u = 1, the last segment's end.
    if (k > last) k = last;
    if (k < 0) k = 0;
    return {k, s - static_cast<float>(k)};
}

void LogSplineStepTooSmall() {
    Debug::LogWarning("AbstractSpline : the step no longer moves the track fraction, distance cut short");
}
