#pragma once
// The two fixed tyre tables and the curve maths on them. Entry k of a table is the curve
// value at slip 50 x (k + 1), so a table covers slips 50 to 2500.
#include <array>

#include "engine/Vector2.h"

class CarWheelFriction {
public:
    using Table = std::array<float, 50>;
    static const Table MCforward;
    static const Table MCsideways;
    static constexpr float MCt0 = 0.9f;   // tangent factors of the peak search spline
    static constexpr float MCt1 = 1.3f;
    static constexpr float kMaxSplineSamples = 1e6f;   // bounds the search of an absurdly wide curve

    // The table's value at slip x, times scale; NaN when x is not finite.
    static float GetValue(const Table& table, float x, float scale);
    // The slip at which the table reaches b / a (the inverse of GetValue with scale a).
    static float GetSlope(const Table& table, float a, float b);
    // (slip multiplier, value) of the curve's peak; NaN for a curve whose values are not finite.
    static engine::Vector2 GetPeakValue(const Table& table, float grip, float gripRange, float drift);
    // First maximum of a Hermite spline from (x0, y0) to (x1, y1), sampled; NaN when an end is
    // not finite.
    static engine::Vector2 GetSpLineMax(float x0, float y0, float x1, float y1);
};
