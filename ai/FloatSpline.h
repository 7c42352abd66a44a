#pragma once
#include "ai/AbstractSpline.h"

class FloatSpline : public AbstractSpline<float> {
public:
    using AbstractSpline<float>::GetDistance;
    static FloatSpline* instance();

    std::vector<float> GenerateControlPoints(const std::vector<float>& path, bool closedPath) const override;
    float GetDistance(const std::vector<float>& controlPoints, bool closedPath, float t1, float t2,
                      int subdivisions) const override;
    float Interpolate(const std::vector<float>& controlPoints, bool closedPath, float t) const override;

    // Interpolate at one fraction on each of `count` curves; curves with as many control
    // points share the search for the segment.
    void InterpolateEach(const std::vector<float>* const* curves, int count, bool closedPath, float t, float* out) const;

    // The uniform Catmull-Rom curve through p1 and p2 at u, in power form.
    static float CatmullRom(float p0, float p1, float p2, float p3, float u);
};
