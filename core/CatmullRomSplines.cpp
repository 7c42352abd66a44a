/*
 * Builds a curve through added points and evaluates it in three ways. AddPoint keeps running
 * distances and their shares of the whole, which the arc-length lookup searches for the segment
 * holding t. Smooth samples that lookup into a second list, and GetSmoothedPoint then blends
 * linearly between those samples. The second list doesn't follow later points until Smooth is
 * called again.
 */
#include "core/CatmullRomSplines.h"

#include <cmath>
#include <stdexcept>

using engine::Vector3;

namespace {

void RequirePoints(const std::vector<CatmullRomSplines::CatmullRomPoint>& points) {
    if (points.empty()) throw std::out_of_range("CatmullRomSplines : no points");
}

// Truncation toward zero that stays defined for NaN and huge values.
long long Truncate(float x) {
    // The test is negated so that NaN, which fails every comparison, enters this branch too;
    // casting such values would be undefined.
    if (!(std::fabs(x) < 4.0e18f)) return std::isnan(x) ? 0 : (x < 0 ? -4000000000000000000LL : 4000000000000000000LL);
    return static_cast<long long>(x);
}

// The last index whose dt is at most t (0 when the first already exceeds it).
std::size_t LastPassed(const std::vector<CatmullRomSplines::CatmullRomPoint>& points, float t) {
    std::size_t pp = 0;
    // Relies on dt rising along the list. A lone point has a NaN dt, so the loop stops at once and
    // index 0, also the last index, is returned.
    for (std::size_t i = 0; i < points.size() && points[i].dt <= t; ++i) pp = i;
    return pp;
}

} // namespace

void CatmullRomSplines::AddPoint(Vector3 v) {
    CatmullRomPoint p;
    p.point = v;
    p.distance = vp.empty() ? 0 : vp.back().distance + Vector3::Distance(vp.back().point, v);
    pathLength = p.distance;
    vp.push_back(p);
    delta_t = 1.0f / static_cast<float>(vp.size());
    // Every share changes when the length grows: distances 0, 3, 10 give dt 0, 0.3, 1.
    for (CatmullRomPoint& q : vp) q.dt = q.distance / pathLength;   // 0/0 while there is one point
}

int CatmullRomSplines::bound(long long i) const {
    const long long last = static_cast<long long>(vp.size()) - 1;
    if (i > last) i = last;
    if (i < 0) i = 0;
    return static_cast<int>(i);
}

Vector3 CatmullRomSplines::eq(float t, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 only p2 keeps a weight and at t = 1 only p3, so the curve runs from p2 to p3 while
    // p1 and p4 shape its bend.
    return 0.5f * ((-t3 + 2 * t2 - t) * p1 + (3 * t3 - 5 * t2 + 2) * p2 + (-3 * t3 + 4 * t2 + t) * p3 +
                   (t3 - t2) * p4);
}

void CatmullRomSplines::GetInterpolatedPoint(float t, Vector3& v) const {
    RequirePoints(vp);
    // With four points delta_t is 0.25, so t = 0.3 falls in segment 1 at local 0.2 and blends
    // points 0 to 3. Neighbours beyond either end are replaced by the end point through bound.
    const long long seg = Truncate(t / delta_t);
    const float local = (t - delta_t * static_cast<float>(seg)) / delta_t;
    auto at = [&](long long i) { return vp[static_cast<std::size_t>(bound(i))].point; };
    v = eq(local, at(seg - 1), at(seg), at(seg + 1), at(seg + 2));
}

void CatmullRomSplines::GetInterpolatedPoint2(float t, Vector3& v) const {
    RequirePoints(vp);
    const std::size_t pp = LastPassed(vp, t);
    // There is no following point to blend toward, so t at or past the end holds the last point.
    if (pp + 1 == vp.size()) {
        v = vp[pp].point;
        return;
    }
    // On a curve with positive length and t from 0 up, the next dt is greater than t, so repeated
    // points with equal dt can't make this divisor zero.
    const float local = (t - vp[pp].dt) / (vp[pp + 1].dt - vp[pp].dt);
    const auto i = static_cast<long long>(pp);
    v = eq(local, vp[static_cast<std::size_t>(bound(i - 1))].point, vp[pp].point, vp[pp + 1].point,
           vp[static_cast<std::size_t>(bound(i + 2))].point);
}

void CatmullRomSplines::Smooth(int segments) {
    if (segments < 1) throw std::out_of_range("CatmullRomSplines : at least one segment");
    std::vector<CatmullRomPoint> smoothed(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        CatmullRomPoint& p = smoothed[static_cast<std::size_t>(i)];
        GetInterpolatedPoint2(static_cast<float>(i) / static_cast<float>(segments), p.point);
        if (i > 0) {
            const CatmullRomPoint& previous = smoothed[static_cast<std::size_t>(i - 1)];
            p.distance = previous.distance + Vector3::Distance(previous.point, p.point);
        }
    }
    const float whole = smoothed.back().distance;
    // Shares are measured anew over the samples' own length, so t = 1 in GetSmoothedPoint gives
    // the last sample, taken at (segments - 1) / segments.
    for (CatmullRomPoint& p : smoothed) p.dt = p.distance / whole;
    smoothedVp = std::move(smoothed);
}

void CatmullRomSplines::GetSmoothedPoint(float t, Vector3& v) const {
    RequirePoints(smoothedVp);
    const std::size_t i = LastPassed(smoothedVp, t);
    if (i + 1 == smoothedVp.size()) {
        v = smoothedVp[i].point;
        return;
    }
    const CatmullRomPoint& a = smoothedVp[i];
    const CatmullRomPoint& b = smoothedVp[i + 1];
    v = a.point + (b.point - a.point) * ((t - a.dt) / (b.dt - a.dt));
}
