/*
 * Looks up a path's angles stepwise: the control points follow the splines' layout, and a lookup
 * returns one of them unblended.
 */
#include "ai/AngularInterpolation.h"

#include <cmath>
#include <memory>

#include "ai/AbstractSpline.h"
#include "engine/Mathf.h"

namespace {

std::unique_ptr<AngularInterpolation> _instance;

// Reaches the shared control-point layout of the splines.
struct Layout : AbstractSpline<float> {
    using AbstractSpline<float>::MakeControlPoints;
};

} // namespace

AngularInterpolation* AngularInterpolation::instance() {
    if (!_instance) _instance = std::make_unique<AngularInterpolation>();
    return _instance.get();
}

std::vector<float> AngularInterpolation::GenerateControlPoints(const std::vector<float>& path, bool closedPath) const {
    return Layout::MakeControlPoints(path, closedPath);
}

float AngularInterpolation::Interpolate(const std::vector<float>& cp, bool closedPath, float t) const {
    const int L = static_cast<int>(cp.size());
    if (L < 3) return cp.empty() ? 0.0f : cp[0];
    if (closedPath && (t < 0.0f || t > 1.0f)) t = t - std::floor(t);
    // The + 1 below skips the leading extra point. Four open nodes give L = 6, so t = 0.5 gives k
    // = 2 and cp[3], node 2; t = 1 gives 4, clamped to 3, the last node.
    int k = engine::Mathf::FloorToInt(t * static_cast<float>(L - 2));
    if (k > L - 3) k = L - 3;
    if (k < -1) k = -1;
    return cp[static_cast<std::size_t>(k + 1)];
}
