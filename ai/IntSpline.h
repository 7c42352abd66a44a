/*
 * Spline over whole numbers, reached through one shared instance: control points are generated
 * from a path first, then the caller passes them back in to interpolate or to measure the distance
 * between two fractions.
 */
#pragma once
#include <cstdint>

#include "ai/AbstractSpline.h"

class IntSpline : public AbstractSpline<std::int32_t> {
public:
    using AbstractSpline<std::int32_t>::GetDistance;
    static IntSpline* instance();

    std::vector<std::int32_t> GenerateControlPoints(const std::vector<std::int32_t>& path, bool closedPath) const override;
    float GetDistance(const std::vector<std::int32_t>& controlPoints, bool closedPath, float t1, float t2,
                      int subdivisions) const override;
    // Evaluated in floating point, rounded half to even.
    std::int32_t Interpolate(const std::vector<std::int32_t>& controlPoints, bool closedPath, float t) const override;
};
