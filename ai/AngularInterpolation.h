#pragma once
// Angles held constant between nodes: node i's value applies up to the next node's.
#include <vector>

class AngularInterpolation {
public:
    static AngularInterpolation* instance();

    std::vector<float> GenerateControlPoints(const std::vector<float>& path, bool closedPath) const;
    // Before the first control point's stretch (an open path far below 0) the first value holds.
    float Interpolate(const std::vector<float>& controlPoints, bool closedPath, float t) const;
};
