#pragma once
// A growing polyline evaluated as a chain of linear blends, with a cached length.
#include <vector>

#include "engine/Vector3.h"

class BezierCurve {
public:
    std::vector<engine::Vector3> points;
    bool pathLengthIsDirty = true;
    float pathLength = 0;

    void AddPoint(engine::Vector3 v);
    // An index outside the list is ignored.
    void UpdatePoint(int index, engine::Vector3 v);
    int GetNumPoints() const { return static_cast<int>(points.size()); }
    engine::Vector3 GetPoint(int n) const { return points.at(static_cast<std::size_t>(n)); }
    void GetInterpolatedPoint(float t, engine::Vector3& v) const;
    // Measured over 499 samples when a point was added since the last read.
    float PathLength();

    static constexpr int kLengthSamples = 500;
};
