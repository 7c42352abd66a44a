/*
 * Runs the Catmull-Rom curve of FloatSpline over integers: the control points stay integers, the
 * blend is done in float and the result is rounded. GetDistance therefore measures between rounded
 * values.
 */
#include "ai/IntSpline.h"

#include <cmath>
#include <memory>

#include "ai/FloatSpline.h"
#include "ai/SplineSegment.h"
#include "engine/Mathf.h"

namespace {
std::unique_ptr<IntSpline> _instance;
}

IntSpline* IntSpline::instance() {
    if (!_instance) _instance = std::make_unique<IntSpline>();
    return _instance.get();
}

std::vector<std::int32_t> IntSpline::GenerateControlPoints(const std::vector<std::int32_t>& path, bool closedPath) const {
    return MakeControlPoints(path, closedPath);
}

float IntSpline::GetDistance(const std::vector<std::int32_t>& cp, bool closedPath, float t1, float t2, int subdivisions) const {
    return SumChords(t1, t2, subdivisions, [&](float a, float b) {
        // Converted before subtracting, so far-apart values cannot overflow the integer range.
        return std::fabs(static_cast<float>(Interpolate(cp, closedPath, b)) - static_cast<float>(Interpolate(cp, closedPath, a)));
    });
}

std::int32_t IntSpline::Interpolate(const std::vector<std::int32_t>& cp, bool closedPath, float t) const {
    // Below four points there is no segment: three points give the second, none gives 0.
    if (cp.size() < 4) return cp.empty() ? 0 : cp[cp.size() / 2];
    const SplineSegment s = SplineSegment::At(cp.size(), closedPath, t);
    const std::int32_t* p = cp.data() + s.k;
    const float v = FloatSpline::CatmullRom(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                                            static_cast<float>(p[3]), s.u);
    return engine::Mathf::RoundToInt(v);
}
