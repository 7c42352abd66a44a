#pragma once
// A Catmull-Rom spline (tension one half) with a uniform parameter and one by arc length
// along its straight segments. Calls on a spline without points throw std::out_of_range.
#include <vector>

#include "engine/Vector3.h"

class CatmullRomSplines {
public:
    struct CatmullRomPoint {
        engine::Vector3 point;
        float distance = 0;   // along the straight segments from the first point
        float dt = 0;         // distance / whole length
    };

    std::vector<CatmullRomPoint> vp;
    std::vector<CatmullRomPoint> smoothedVp;
    float pathLength = 0;
    float delta_t = 0;

    void AddPoint(engine::Vector3 v);
    float PathLength() const { return pathLength; }
    int GetNumPoints() const { return static_cast<int>(vp.size()); }
    engine::Vector3 GetPoint(int n) const { return vp.at(static_cast<std::size_t>(n)).point; }

    int bound(long long i) const;
    static engine::Vector3 eq(float t, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4);

    // Uniform: t = k / count lands on point k.
    void GetInterpolatedPoint(float t, engine::Vector3& v) const;
    // By arc length: t is the share of the whole length.
    void GetInterpolatedPoint2(float t, engine::Vector3& v) const;
    // Samples the arc-length curve at i / segments (segments >= 1) into smoothedVp.
    void Smooth(int segments);
    void GetSmoothedPoint(float t, engine::Vector3& v) const;
};
