#pragma once
#include "ai/AbstractSpline.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class Vector3Spline : public AbstractSpline<engine::Vector3> {
public:
    using AbstractSpline<engine::Vector3>::GetDistance;
    static Vector3Spline* instance();

    std::vector<engine::Vector3> GenerateControlPoints(const std::vector<engine::Vector3>& path, bool closedPath) const override;
    float GetDistance(const std::vector<engine::Vector3>& controlPoints, bool closedPath, float t1, float t2,
                      int subdivisions) const override;
    engine::Vector3 Interpolate(const std::vector<engine::Vector3>& controlPoints, bool closedPath, float t) const override;

    // Facing the curve's direction at t (world up as the hint).
    virtual engine::Quaternion InterpolateRotation(const std::vector<engine::Vector3>& controlPoints, bool closedPath,
                                                   float t) const;
    // With the up hint from a second vector spline.
    virtual engine::Quaternion InterpolateRotation(const std::vector<engine::Vector3>& positionControlPoints,
                                                   const std::vector<engine::Vector3>& upVectorControlPoints,
                                                   bool closedPath, float t) const;
    // Rolled about its own forward axis by the banking angle at t.
    virtual engine::Quaternion InterpolateRotation(const std::vector<engine::Vector3>& positionControlPoints,
                                                   const std::vector<float>& bankingControlPoints, bool closedPath,
                                                   float t) const;

private:
    engine::Vector3 Tangent(const std::vector<engine::Vector3>& controlPoints, bool closedPath, float t) const;
};
