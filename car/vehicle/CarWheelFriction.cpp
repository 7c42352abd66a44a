/*
 * Maps tyre slip to grip and back through a 50-entry table, and finds where a grip curve peaks.
 * GetSlope searches the same table that GetValue interpolates, so its entries must rise from first
 * to last. GetPeakValue turns two GetValue results into the ends of a spline, and GetSpLineMax
 * walks that spline to its first maximum.
 */
#include "car/vehicle/CarWheelFriction.h"

#include <algorithm>
#include <cmath>
#include <limits>

const CarWheelFriction::Table CarWheelFriction::MCforward = {
    0.561f,  1.114f,  1.659f,  2.195f,  2.724f,  3.246f,  3.759f,  4.266f,  4.765f,  5.257f,
    5.741f,  6.219f,  6.69f,   7.154f,  7.611f,  8.062f,  8.506f,  8.944f,  9.376f,  9.801f,
    10.223f, 10.636f, 11.044f, 11.443f, 11.839f, 12.229f, 12.614f, 12.99f,  13.363f, 13.731f,
    14.095f, 14.452f, 14.805f, 15.153f, 15.496f, 15.834f, 16.167f, 16.495f, 16.819f, 17.138f,
    17.453f, 17.772f, 18.078f, 18.38f,  18.667f, 18.97f,  19.26f,  19.545f, 19.826f, 20.103f,
};

const CarWheelFriction::Table CarWheelFriction::MCsideways = {
    0.555f,  1.095f,  1.622f,  2.135f,  2.636f,  3.124f,  3.6f,    4.06f,   4.513f,  4.951f,
    5.382f,  5.793f,  6.199f,  6.602f,  7.002f,  7.348f,  7.723f,  8.096f,  8.419f,  8.782f,
    9.101f,  9.403f,  9.779f,  10.026f, 10.322f, 10.695f, 10.921f, 11.157f, 11.465f, 11.807f,
    12.005f, 12.202f, 12.44f,  12.741f, 13.06f,  13.234f, 13.394f, 13.57f,  13.78f,  14.033f,
    14.333f, 14.567f, 14.707f, 14.835f, 14.969f, 15.119f, 15.291f, 15.489f, 15.714f, 15.966f,
};

float CarWheelFriction::GetValue(const Table& table, float x, float scale) {
    // NaN would fail both range tests below and reach the conversion to int, which is undefined
    // for it.
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    float value;
    // Up to the first entry the curve is a straight line through the origin, so slip 25 gives half
    // of table[0].
    if (x <= 50.0f) {
        value = table[0] * x / 50.0f;
    } else if (x >= 50.0f * 50.0f) {
        value = table[49];
    } else {
        // Entry i - 1 sits at slip 50 x i, so x = 75 gives i = 1, halfway between 0.561 and 1.114
        // in MCforward: 0.8375. The clamp keeps both indices inside the table.
        const int i = std::clamp(static_cast<int>(x / 50.0f), 1, 49);
        const float lo = table[static_cast<std::size_t>(i - 1)];
        const float hi = table[static_cast<std::size_t>(i)];
        value = lo + (hi - lo) * (x - 50.0f * static_cast<float>(i)) / 50.0f;
    }
    return value * scale;
}

float CarWheelFriction::GetSlope(const Table& table, float a, float b) {
    const float r = b / a;
    if (r <= table[0]) {
        if (table[0] == 0.0f) return 0.0f;
        return std::clamp(r / table[0], 0.0f, 1.0f) * 50.0f;
    }
    if (r >= table[49]) return 2500.0f;
    // Halving keeps table[lo] < r <= table[hi] until they are neighbours. For 0.8375 in MCforward
    // that is lo = 0 and hi = 1, and the result is 50 + 25 = 75.
    int lo = 0;
    int hi = 49;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (table[static_cast<std::size_t>(mid)] < r) lo = mid;
        else hi = mid;
    }
    const float tlo = table[static_cast<std::size_t>(lo)];
    const float thi = table[static_cast<std::size_t>(hi)];
    return 50.0f * static_cast<float>(lo + 1) + (r - tlo) * 50.0f * static_cast<float>(hi - lo) / (thi - tlo);
}

engine::Vector2 CarWheelFriction::GetPeakValue(const Table& table, float grip, float gripRange, float drift) {
    return GetSpLineMax(1.0f, GetValue(table, grip, 1.0f), gripRange + 1.0f, GetValue(table, drift, gripRange + 1.0f));
}

engine::Vector2 CarWheelFriction::GetSpLineMax(float x0, float y0, float x1, float y1) {
    const float span = x1 - x0;
    // No search through a curve that is not finite: no peak.
    if (!std::isfinite(span) || !std::isfinite(y0) || !std::isfinite(y1))
        return engine::Vector2(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    // Ten samples per unit of span, at least 10: a span of 4 gives 40. The cap comes before the
    // conversion to int, which a huge float would overflow.
    const int n = std::max(10, static_cast<int>(std::min(span * 10.0f, kMaxSplineSamples)));
    const float f = (1.0f + span / (span + 1.0f)) * MCt0;
    const float t0x = span * f;
    // The start tangent follows the line from the origin through (x0, y0); the end tangent is flat
    // in y.
    const float t0y = (y0 / x0 * x1 - y0) * f;
    const float t1x = span * MCt1;
    const float t1y = 0.0f;
    engine::Vector2 previous(x0, y0);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float t2 = t * t;
        const float t3 = t2 * t;
        const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
        const float h01 = 3.0f * t2 - 2.0f * t3;
        const float h10 = t3 - 2.0f * t2 + t;
        const float h11 = t3 - t2;
        const engine::Vector2 p(h00 * x0 + h01 * x1 + h10 * t0x + h11 * t1x,
                                h00 * y0 + h01 * y1 + h10 * t0y + h11 * t1y);
        // The first drop ends the walk, so a later, higher hump is not found; a curve that never
        // drops returns its end point.
        if (i > 0 && p.y < previous.y) return previous;
        previous = p;
    }
    return previous;
}
