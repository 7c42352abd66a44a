/*
 * Turns a polygon of corners, each with its own radius, into evenly stepped points along a closed
 * line. Each corner first becomes an arc that touches both of its edges; the walk then alternates
 * straight and arc around the ring. Every piece leaves out its own end point, because the next
 * piece begins there, so joints are not doubled.
 */
#include "content/tracks/TrackSpec.h"

#include <cmath>

namespace content::tracks {
namespace outline {

struct Flat {
    float x, z;
};

Flat Minus(Flat a, Flat b) { return {a.x - b.x, a.z - b.z}; }
float Length(Flat a) { return std::hypot(a.x, a.z); }
Flat Unit(Flat a) {
    const float l = Length(a);
    // A zero length gets a fixed direction instead of a division by zero.
    return l > 0.0f ? Flat{a.x / l, a.z / l} : Flat{0.0f, 1.0f};
}

// Where a corner's arc starts and ends, and its centre.
struct Fillet {
    Flat start, end, centre;
    float radius = 0.0f, from = 0.0f, sweep = 0.0f;
};

// The arc touches each edge `tangent` away from the corner. With radius 10, edges along +x then +z
// and the corner at (0,0), the turn is 90 degrees, tangent is 10, start is (-10,0), end is (0,10)
// and the centre is (-10,10). The tangents of two neighbouring corners must fit on their shared
// edge, or the straight between them runs backwards.
Fillet MakeFillet(Flat previous, Flat corner, Flat next, float radius) {
    const Flat in = Unit(Minus(corner, previous));
    const Flat out = Unit(Minus(next, corner));
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float turn = std::acos(std::fmax(-1.0f, std::fmin(1.0f, in.x * out.x + in.z * out.z)));
    Fillet f;
    f.radius = radius;
    const float tangent = radius * std::tan(turn * 0.5f);
    f.start = {corner.x - in.x * tangent, corner.z - in.z * tangent};
    f.end = {corner.x + out.x * tangent, corner.z + out.z * tangent};
    // A sharp or straight corner keeps sweep at 0: Curve adds nothing and the next straight begins
    // at the corner itself.
    if (radius <= 0.0f || turn < 1e-4f) {
        f.start = f.end = corner;
        return f;
    }
    const Flat bisector = Unit({out.x - in.x, out.z - in.z});
    const float reach = radius / std::cos(turn * 0.5f);
    f.centre = {corner.x + bisector.x * reach, corner.z + bisector.z * reach};
    f.from = std::atan2(f.start.z - f.centre.z, f.start.x - f.centre.x);
    float to = std::atan2(f.end.z - f.centre.z, f.end.x - f.centre.x);
    // Wrapped to the short way round: from 170 to -170 degrees is -340, which becomes +20.
    float sweep = to - f.from;
    while (sweep > 3.14159265f) sweep -= 6.2831853f;
    while (sweep < -3.14159265f) sweep += 6.2831853f;
    f.sweep = sweep;
    return f;
}

// From a (included) to b (excluded).
void Line(Flat a, Flat b, float spacing, std::vector<TrackPoint>& out) {
    // Rounded up, so steps never exceed the spacing: 25 m at 10 m gives three pieces of 8.33 m.
    const int pieces = std::max(1, static_cast<int>(std::ceil(Length(Minus(b, a)) / spacing)));
    if (Length(Minus(b, a)) < 1e-3f) return;
    for (int i = 0; i < pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t});
    }
}

void Curve(const Fillet& f, float spacing, std::vector<TrackPoint>& out) {
    if (f.sweep == 0.0f) return;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(f.sweep) * f.radius / spacing)));
    for (int i = 0; i < pieces; ++i) {
        const float a = f.from + f.sweep * static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back({f.centre.x + f.radius * std::cos(a), f.centre.z + f.radius * std::sin(a)});
    }
}

} // namespace outline

std::vector<TrackPoint> RoundedOutline(const std::vector<OutlineCorner>& corners, float spacing) {
    using outline::Flat;
    std::vector<TrackPoint> points;
    const std::size_t n = corners.size();
    if (n < 3 || spacing <= 0.0f) return points;
    std::vector<outline::Fillet> fillets;
    for (std::size_t i = 0; i < n; ++i) {
        const OutlineCorner& p = corners[(i + n - 1) % n];
        const OutlineCorner& c = corners[i];
        const OutlineCorner& q = corners[(i + 1) % n];
        fillets.push_back(outline::MakeFillet({p.x, p.z}, {c.x, c.z}, {q.x, q.z}, c.radius));
    }
    // The walk begins halfway along the straight between corners 0 and 1, not inside a bend.
    const Flat start{(fillets[0].end.x + fillets[1 % n].start.x) * 0.5f, (fillets[0].end.z + fillets[1 % n].start.z) * 0.5f};
    Flat from = start;
    for (std::size_t k = 1; k <= n; ++k) {
        // Corner 0 comes last, as k reaches n.
        const outline::Fillet& f = fillets[k % n];
        outline::Line(from, f.start, spacing, points);
        outline::Curve(f, spacing, points);
        from = f.end;
    }
    outline::Line(from, start, spacing, points);
    return points;
}

} // namespace content::tracks
