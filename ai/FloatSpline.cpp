/*
 * Evaluates Catmull-Rom curves over single floats. SplineSegment finds the four control points
 * around a fraction and the position u between the middle two, and CatmullRom blends them; one
 * instance, made on first use, is shared.
 */
#include "ai/FloatSpline.h"

#include <cmath>
#include <memory>

#include "ai/SplineSegment.h"

namespace {
std::unique_ptr<FloatSpline> _instance;
}

FloatSpline* FloatSpline::instance() {
    if (!_instance) _instance = std::make_unique<FloatSpline>();
    return _instance.get();
}

float FloatSpline::CatmullRom(float p0, float p1, float p2, float p3, float u) {
    // u = 0 gives p1 and u = 1 gives p2; for 0, 0, 1, 1 at 0.5 the sum is 0.5 + 0.75 - 0.25, half
    // of which is 0.5.
    const float a = 2.0f * p1;
    const float b = (p2 - p0) * u;
    const float c = (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (u * u);
    const float d = (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * (u * u * u);
    return 0.5f * (a + b + c + d);
}

std::vector<float> FloatSpline::GenerateControlPoints(const std::vector<float>& path, bool closedPath) const {
    return MakeControlPoints(path, closedPath);
}

float FloatSpline::GetDistance(const std::vector<float>& cp, bool closedPath, float t1, float t2, int subdivisions) const {
    return SumChords(t1, t2, subdivisions, [&](float a, float b) {
        return std::fabs(Interpolate(cp, closedPath, b) - Interpolate(cp, closedPath, a));
    });
}

void FloatSpline::InterpolateEach(const std::vector<float>* const* curves, int count, bool closedPath, float t,
                                  float* out) const {
    std::size_t shared = 0;   // control points of the segment found last
    SplineSegment s;
    for (int i = 0; i < count; ++i) {
        const std::vector<float>& cp = *curves[i];
        if (cp.size() < 4) {
            out[i] = Interpolate(cp, closedPath, t);
            continue;
        }
        // The segment depends on the point count, closedPath and t, and only the count varies
        // here; the starting 0 cannot match a curve of four or more.
        if (cp.size() != shared) {
            s = SplineSegment::At(cp.size(), closedPath, t);
            shared = cp.size();
        }
        const float* p = cp.data() + s.k;
        out[i] = CatmullRom(p[0], p[1], p[2], p[3], s.u);
    }
}

float FloatSpline::Interpolate(const std::vector<float>& cp, bool closedPath, float t) const {
    // Too few points for a segment: the middle one stands for the whole curve, or 0 without
    // points.
    if (cp.size() < 4) return cp.empty() ? 0.0f : cp[cp.size() / 2];
    const SplineSegment s = SplineSegment::At(cp.size(), closedPath, t);
    const float* p = cp.data() + s.k;
    return CatmullRom(p[0], p[1], p[2], p[3], s.u);
}
