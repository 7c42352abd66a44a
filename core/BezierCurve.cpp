/*
 * Blends a list of points into one position by t; PathLength sums the distances between samples of
 * that blend and keeps the sum until AddPoint marks it stale.
 */
#include "core/BezierCurve.h"

using engine::Vector3;

void BezierCurve::AddPoint(Vector3 v) {
    points.push_back(v);
    if (points.size() >= 2) pathLength += Vector3::Distance(points[points.size() - 2], v);
    pathLengthIsDirty = true;
}

void BezierCurve::UpdatePoint(int index, Vector3 v) {
    if (index >= 0 && static_cast<std::size_t>(index) < points.size()) points[static_cast<std::size_t>(index)] = v;
}

void BezierCurve::GetInterpolatedPoint(float t, Vector3& v) const {
    if (points.empty()) {
        v = Vector3::zero();
        return;
    }
    v = points[0];
    // Each point pulls the result toward itself by t: x values 0, 10, 20 at t = 0.5 give 5, then
    // 12.5. At t = 0 the first point comes out, at t = 1 the last.
    for (std::size_t i = 1; i < points.size(); ++i) v = v + (points[i] - v) * t;
}

float BezierCurve::PathLength() {
    if (!pathLengthIsDirty) return pathLength;
    float length = 0;
    if (!points.empty()) {
        Vector3 previous = points[0];
        for (int i = 1; i < kLengthSamples; ++i) {
            Vector3 sample;
            GetInterpolatedPoint(static_cast<float>(i) / static_cast<float>(kLengthSamples), sample);
            length += Vector3::Distance(previous, sample);
            previous = sample;
        }
    }
    pathLength = length;
    pathLengthIsDirty = false;
    return pathLength;
}
