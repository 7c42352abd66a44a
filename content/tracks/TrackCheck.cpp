/*
 * Runs a chain of tests on a centre line and returns at the first failure, so a message names one
 * fault even when there are more. The points are taken as a ring in the x-z plane: indices wrap,
 * so the stretch from the last point back to the first is tested too.
 */
#include "content/tracks/TrackCheck.h"

#include <cmath>
#include <cstdio>

namespace content::tracks {
namespace check {

std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(value));
    return text;
}

float Gap(TrackPoint a, TrackPoint b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The radius of the circle through three points; infinite when they lie on a line.
float Circumradius(TrackPoint a, TrackPoint b, TrackPoint c) {
    const float twiceArea = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
    // Repeated points end up here as well, which keeps the division below away from zero.
    if (twiceArea < 1e-6f) return INFINITY;
    // The product of the sides over four times the area. For (0,0), (1,1), (2,0) twiceArea is 2,
    // so the radius is 4 / 4 = 1.
    return Gap(a, b) * Gap(b, c) * Gap(c, a) / (2.0f * twiceArea);
}

float Side(TrackPoint a, TrackPoint b, TrackPoint p) { return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x); }

// Meeting or touching; stretches on one line meet where their extents overlap.
bool Crosses(TrackPoint a, TrackPoint b, TrackPoint c, TrackPoint d) {
    const float s1 = Side(a, b, c), s2 = Side(a, b, d), s3 = Side(c, d, a), s4 = Side(c, d, b);
    // Two separate stretches on one line would pass the sign test below, as all its products are
    // zero, so their extents decide.
    if (s1 == 0.0f && s2 == 0.0f && s3 == 0.0f && s4 == 0.0f)
        return std::fmax(std::fmin(a.x, b.x), std::fmin(c.x, d.x)) <= std::fmin(std::fmax(a.x, b.x), std::fmax(c.x, d.x)) &&
               std::fmax(std::fmin(a.z, b.z), std::fmin(c.z, d.z)) <= std::fmin(std::fmax(a.z, b.z), std::fmax(c.z, d.z));
    return s1 * s2 <= 0.0f && s3 * s4 <= 0.0f;
}

} // namespace check

std::string CheckCentreLine(const TrackSpec& spec) {
    const std::string track = "Track \"" + spec.name + "\": the centre line ";
    const std::vector<TrackPoint>& p = spec.centre;
    const std::size_t n = p.size();
    // Has to come first: the index n - 1 and the remainders by n below need points.
    if (n < 3) return track + "has fewer than three points";
    const float closing = check::Gap(p[n - 1], p[0]);
    if (closing > 2.0f * spec.nodeSpacing)
        return track + "is not closed: its last point (point " + std::to_string(n - 1) + ") is " + check::Metres(closing) +
               " from its first";
    for (std::size_t i = 0; i < n; ++i) {
        const float radius = check::Circumradius(p[(i + n - 1) % n], p[i], p[(i + 1) % n]);
        if (radius < spec.halfWidth)
            return track + "has a corner at point " + std::to_string(i) + " of radius " + check::Metres(radius) +
                   ", tighter than the road's half width of " + check::Metres(spec.halfWidth);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Starts two further on, since neighbours share a point and Crosses counts touching.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;   // neighbours across the start
            if (check::Crosses(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                return track + "crosses itself: the stretch from point " + std::to_string(i) + " meets the stretch from point " +
                       std::to_string(j);
        }
    }
    // Equal z is refused too; an empty or one-point slope passes.
    for (std::size_t k = 1; k < spec.slope.size(); ++k)
        if (spec.slope[k].z <= spec.slope[k - 1].z)
            return "Track \"" + spec.name + "\": the ground's slope goes back at its point " + std::to_string(k) + " (z " +
                   check::Metres(spec.slope[k].z) + " after " + check::Metres(spec.slope[k - 1].z) + ")";
    return "";
}

} // namespace content::tracks
