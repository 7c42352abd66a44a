#pragma once
// Small number helpers of the particle system: float-to-int conversions that saturate
// (NaN gives 0), a min that keeps its second argument for NaN, the bounds growth rule.
#include <climits>

#include "engine/Bounds.h"

namespace Halvori4 {

// Truncates toward zero; out-of-range values give INT_MIN or INT_MAX, NaN gives 0.
inline int SaturatingInt(float f) {
    if (f != f) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// a < b ? a : b, so a NaN first argument gives b.
inline float MinOf(float a, float b) { return a < b ? a : b; }

// Grows the box to hold the point, axis by axis, keeping centre and extents.
inline void GrowBounds(engine::Bounds& box, engine::Vector3 p) {
    for (int axis = 0; axis < 3; ++axis) {
        const float c = box.center[axis], e = box.extents[axis];
        const float lo = p[axis] < c - e ? p[axis] : c - e;
        const float hi = p[axis] > c + e ? p[axis] : c + e;
        box.extents[axis] = (hi - lo) / 2.0f;
        box.center[axis] = lo + box.extents[axis];
    }
}

} // namespace Halvori4
