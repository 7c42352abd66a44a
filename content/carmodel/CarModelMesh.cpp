/*
 * Generates the meshes of a car's body, wheels and spoiler from a few measurements. x runs across
 * the car, y up and z towards the nose. BuildCarModelMeshes derives a Frame from the shape and a
 * sorted list of stations along z; the surface functions then walk the strips between neighbouring
 * stations and add faces to one Builder per mesh. Neighbouring panels meet because they take their
 * edges from the same stations and the same two outline functions, PlanHalfWidth and DeckHeight.
 * Finish turns the collected faces into a mesh.
 */
#include "content/carmodel/CarModelMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Vector2.h"
#include "engine/render/Mesh.h"

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;

// Collects faces per sub-mesh; each face gets its own corners, so normals stay flat.
class Builder {
public:
    // Makes one triangle list per sub-mesh, so the sub index given to Quad and Triangle has to be
    // below this count.
    explicit Builder(int subMeshes) : tris_(static_cast<std::size_t>(subMeshes)) {}

    // A quad a-b-c-d round its edge; turned so that its front faces `outward`.
    void Quad(int sub, std::array<Vector3, 4> p, std::array<Vector2, 4> uv, Vector3 outward) {
        // The sum of both triangles' cross products still gives a direction when the quad is bent
        // or one triangle has no area, as happens where an edge shrinks to a point.
        const Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]) + Vector3::Cross(p[2] - p[0], p[3] - p[0]);
        if (Vector3::Dot(n, outward) < 0.0f) {
            // Exchanging the second and fourth corner reverses the winding and keeps the outline;
            // the texture corners have to move along. Callers may therefore list corners in either
            // direction round the edge.
            std::swap(p[1], p[3]);
            std::swap(uv[1], uv[3]);
        }
        const int b = Add(p[0], uv[0]);
        // The comma operator runs these calls from left to right, which the indices b + 1 to b + 3
        // below rely on.
        Add(p[1], uv[1]), Add(p[2], uv[2]), Add(p[3], uv[3]);
        auto& t = tris_[static_cast<std::size_t>(sub)];
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }

    void Triangle(int sub, std::array<Vector3, 3> p, std::array<Vector2, 3> uv, Vector3 outward) {
        // The same turning as in Quad; with three corners it is enough to exchange the last two.
        if (Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), outward) < 0.0f) {
            std::swap(p[1], p[2]);
            std::swap(uv[1], uv[2]);
        }
        const int b = Add(p[0], uv[0]);
        Add(p[1], uv[1]), Add(p[2], uv[2]);
        auto& t = tris_[static_cast<std::size_t>(sub)];
        t.insert(t.end(), {b, b + 1, b + 2});
    }

    // Call it once, after the last face: the triangle lists are moved out of the builder. Normals
    // are calculated from the triangles, so these are set first.
    std::shared_ptr<engine::Mesh> Finish(const char* name) {
        mesh_->SetSubMeshCount(static_cast<int>(tris_.size()));
        for (std::size_t i = 0; i < tris_.size(); ++i) mesh_->SetTriangles(std::move(tris_[i]), static_cast<int>(i));
        mesh_->RecalculateNormals();
        mesh_->RecalculateBounds();
        mesh_->SetName(name);
        return mesh_;
    }

private:
    // Grows positions and texture coordinates together, so both stay the same length, and returns
    // the new corner's index.
    int Add(Vector3 p, Vector2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->uv.push_back(uv);
        return mesh_->vertexCount() - 1;
    }

    std::shared_ptr<engine::Mesh> mesh_ = std::make_shared<engine::Mesh>();
    std::vector<std::vector<int>> tris_;
};

// A rectangle of the paint texture a panel is laid on.
struct Island {
    // At maps fractions 0 to 1 onto the rectangle: At(0.5, 0.5) on kTop gives (0.25, 0.65).
    // Nothing is clamped here, so callers keep the fractions in range.
    Vector2 min, max;
    Vector2 At(float s, float t) const { return {min.x + (max.x - min.x) * s, min.y + (max.y - min.y) * t}; }
};

// The paintable body's islands: the sides, the top (bonnet, roof, boot), the tail and the nose.
constexpr Island kRightSide{{0.02f, 0.02f}, {0.48f, 0.3f}};
// The islands keep 0.04 apart: the right side ends at 0.48 across and the left begins at 0.52, and
// the same gap separates the rows.
constexpr Island kLeftSide{{0.52f, 0.02f}, {0.98f, 0.3f}};
constexpr Island kTop{{0.02f, 0.34f}, {0.48f, 0.96f}};
constexpr Island kTail{{0.52f, 0.34f}, {0.98f, 0.6f}};
constexpr Island kNose{{0.52f, 0.64f}, {0.98f, 0.96f}};
// The glass shares the panels' texture: its islands are bands of the part of the top island
// the cabin stands on, where no panel is laid (see Frame::Glass).
enum GlassPane { kScreenGlass, kRearGlass, kRightGlass, kLeftGlass };

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

struct Frame {
    // A reference, not a copy: the shape has to outlive the frame.
    const CarShape& s;
    // The z positions are the shape's fractions of the half length, so a fraction of 0.3 on a car
    // 4 long gives z = 0.6. They are calculated from halfLength, which has to stay declared ahead
    // of them because members are initialised in this order.
    float halfLength, halfWidth, screenZ, roofFrontZ, roofBackZ, rearZ, archRadius;

    explicit Frame(const CarShape& shape)
        : s(shape), halfLength(shape.length * 0.5f), halfWidth(shape.width * 0.5f),
          screenZ(shape.screenBase * halfLength), roofFrontZ(shape.roofFront * halfLength),
          roofBackZ(shape.roofBack * halfLength), rearZ(shape.rearBase * halfLength),
          archRadius(shape.wheelRadius + 0.06f) {}

    // Side islands run along z (right: rear to front, left: front to rear) and up from the sill to the roof.
    Vector2 SideUv(bool right, float z, float y) const {
        // Runs from 0 at the tail to 1 at the nose and is reversed for the left side. Heights
        // below the sill or above the roof are clamped to the island's edge.
        const float along = (z + halfLength) / s.length;
        return (right ? kRightSide : kLeftSide).At(right ? along : 1.0f - along, Clamp01((y - s.sill) / (s.roofHeight - s.sill)));
    }
    Vector2 TopUv(float x, float z) const { return kTop.At((x + halfWidth) / s.width, (z + halfLength) / s.length); }
    // A band of the top island under the cabin, a little inside its edges.
    Island Glass(GlassPane pane) const {
        // The narrower of the cabin's two feet, less 3 cm, so the rectangle stays within the part
        // of the deck that is left open.
        const float x = s.cabinWidth * std::min(PlanHalfWidth(s, rearZ), PlanHalfWidth(s, screenZ)) - 0.03f;
        const Vector2 lo = TopUv(-x, rearZ + 0.03f), hi = TopUv(x, screenZ - 0.03f);
        // Four equal bands, one per value of GlassPane. A pane uses 5% to 95% of its band, so a
        // tenth of a band lies between neighbours.
        const float band = (hi.y - lo.y) / 4.0f;
        const float v = lo.y + band * static_cast<float>(pane);
        return {{lo.x, v + band * 0.05f}, {hi.x, v + band * 0.95f}};
    }

    // The underside of the side panel: the sill, cut up by the wheel arches.
    float Bottom(float z) const {
        // The arch is a circle round the wheel's centre at height wheelRadius, 6 cm larger than
        // the wheel. Over the centre, with a radius of 0.3, the edge is at 0.3 + 0.36 = 0.66.
        float y = s.sill;
        for (float wz : {s.halfWheelbase, -s.halfWheelbase}) {
            const float d = z - wz;
            if (std::abs(d) < archRadius) y = std::max(y, s.wheelRadius + std::sqrt(archRadius * archRadius - d * d));
        }
        // Keeps at least 5 cm of side panel below the deck, however large the wheel is.
        return std::min(y, DeckHeight(s, z) - 0.05f);
    }
    // True where the arch lifts the panel's edge above the sill; the small margin absorbs
    // rounding.
    bool InArch(float z) const { return Bottom(z) > s.sill + 1e-4f; }
};

// Stations along the car: even steps, the cabin's feet and the arches' curves.
std::vector<float> Stations(const Frame& f) {
    // Gives 9 even stations, 2 for the cabin's feet and 7 for each arch: 25 before close ones are
    // merged.
    std::vector<float> z;
    const int even = 8;
    for (int i = 0; i <= even; ++i) z.push_back(-f.halfLength + f.s.length * static_cast<float>(i) / static_cast<float>(even));
    z.push_back(f.screenZ);
    z.push_back(f.rearZ);
    // Six steps of 30 degrees round the half circle. With an arch radius of 0.36 the offsets are
    // 0.36, 0.31, 0.18 and 0, so stations crowd together at the arch's ends, where its curve is
    // steepest.
    const int arch = 6;
    for (float wz : {f.s.halfWheelbase, -f.s.halfWheelbase})
        for (int k = 0; k <= arch; ++k)
            z.push_back(wz - f.archRadius * std::cos(kPi * static_cast<float>(k) / static_cast<float>(arch)));
    // An arch that reaches past the nose or tail would otherwise put stations outside the car.
    for (float& v : z) v = std::min(f.halfLength, std::max(-f.halfLength, v));
    std::sort(z.begin(), z.end());
    // Merges stations closer than a millimetre, which would give sliver faces. The test b - a only
    // works on the sorted list.
    z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return b - a < 1e-3f; }), z.end());
    return z;
}

// Fills two meshes: sub-mesh 0 of the body takes the painted panels and sub-mesh 1 the sill
// strips, while the wheel wells go to the underbody.
void Sides(Builder& b, Builder& under, const Frame& f, const std::vector<float>& z) {
    for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        const float z0 = z[i], z1 = z[i + 1];
        const float b0 = f.Bottom(z0), b1 = f.Bottom(z1), d0 = DeckHeight(f.s, z0), d1 = DeckHeight(f.s, z1);
        for (bool right : {true, false}) {
            const float sx = right ? 1.0f : -1.0f;
            const float x0 = sx * PlanHalfWidth(f.s, z0), x1 = sx * PlanHalfWidth(f.s, z1);
            b.Quad(0, {Vector3(x0, b0, z0), Vector3(x0, d0, z0), Vector3(x1, d1, z1), Vector3(x1, b1, z1)},
                   {f.SideUv(right, z0, b0), f.SideUv(right, z0, d0), f.SideUv(right, z1, d1), f.SideUv(right, z1, b1)},
                   Vector3(sx, 0, 0));
            const Vector2 u0(0, 0), u1(1, 0), u2(1, 1), u3(0, 1);
            // A strip with even one end inside an arch gets a well instead of a sill, so the sill
            // stops at the arch's foot.
            if (!f.InArch(z0) && !f.InArch(z1)) {   // the sill under the panel
                const float low = f.s.sill - 0.08f;
                b.Quad(1, {Vector3(x0, low, z0), Vector3(x0, f.s.sill, z0), Vector3(x1, f.s.sill, z1), Vector3(x1, low, z1)},
                       {u0, u1, u2, u3}, Vector3(sx, -0.3f, 0));
                continue;
            }
            // The wheel well: a liner under the arch and a wall on the inside.
            const float inner = sx * (f.s.halfTrack - f.s.wheelWidth * 0.5f - 0.05f);
            const float mid = (z0 + z1) * 0.5f;
            // The strip's middle decides between the front and rear wheel. The liner then faces
            // from the strip towards that wheel's centre, so it is seen from inside the arch.
            const float wheelZ = mid > 0 ? f.s.halfWheelbase : -f.s.halfWheelbase;
            under.Quad(0, {Vector3(x0, b0, z0), Vector3(inner, b0, z0), Vector3(inner, b1, z1), Vector3(x1, b1, z1)},
                   {u0, u1, u2, u3}, Vector3(0, f.s.wheelRadius - (b0 + b1) * 0.5f, wheelZ - mid));
            under.Quad(0, {Vector3(inner, f.s.sill - 0.08f, z0), Vector3(inner, b0, z0), Vector3(inner, b1, z1),
                       Vector3(inner, f.s.sill - 0.08f, z1)},
                   {u0, u1, u2, u3}, Vector3(sx, 0, 0));
        }
    }
}

// The floor pan under the lips, facing down; open under the wheel wells.
void Floor(Builder& b, const Frame& f, const std::vector<float>& z) {
    // The same height as the sill strips' lower edge and the same inner line as the wells' walls
    // in Sides. Change them together, or gaps open between the floor and those faces.
    const float y = f.s.sill - 0.08f, inner = f.s.halfTrack - f.s.wheelWidth * 0.5f - 0.05f;
    const Vector2 u0(0, 0), u1(1, 0), u2(1, 1), u3(0, 1);
    for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        const float z0 = z[i], z1 = z[i + 1];
        const float w0 = PlanHalfWidth(f.s, z0), w1 = PlanHalfWidth(f.s, z1);
        const bool well = f.InArch(z0) || f.InArch(z1);
        const float cols[4][2] = {{-w0, -w1}, {-inner, -inner}, {inner, inner}, {w0, w1}};
        for (int c = 0; c < 3; ++c) {
            // Of the three columns only the middle one, between the wells' walls, runs the whole
            // length of the car.
            if (c != 1 && well) continue;
            b.Quad(0, {Vector3(cols[c][0], y, z0), Vector3(cols[c + 1][0], y, z0), Vector3(cols[c + 1][1], y, z1), Vector3(cols[c][1], y, z1)},
                   {u0, u1, u2, u3}, Vector3(0, -1, 0));
        }
    }
}

// Bonnet, the ledges beside the cabin and boot; the middle is left open under the cabin.
void Deck(Builder& b, const Frame& f, const std::vector<float>& z) {
    // The cabin's share of the car's width; it splits each strip into a left ledge, a middle and a
    // right ledge.
    const float k = f.s.cabinWidth;
    for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        const float z0 = z[i], z1 = z[i + 1];
        const float d0 = DeckHeight(f.s, z0), d1 = DeckHeight(f.s, z1);
        const float w0 = PlanHalfWidth(f.s, z0), w1 = PlanHalfWidth(f.s, z1);
        // The cabin's feet are stations themselves, so a strip lies either wholly under the cabin
        // or wholly outside it; the margin allows for rounding.
        const bool underCabin = z0 >= f.rearZ - 1e-4f && z1 <= f.screenZ + 1e-4f;
        const float cols[4][2] = {{-w0, -w1}, {-k * w0, -k * w1}, {k * w0, k * w1}, {w0, w1}};
        for (int c = 0; c < 3; ++c) {
            if (c == 1 && underCabin) continue;
            const float a0 = cols[c][0], a1 = cols[c][1], e0 = cols[c + 1][0], e1 = cols[c + 1][1];
            b.Quad(0, {Vector3(a0, d0, z0), Vector3(e0, d0, z0), Vector3(e1, d1, z1), Vector3(a1, d1, z1)},
                   {f.TopUv(a0, z0), f.TopUv(e0, z0), f.TopUv(e1, z1), f.TopUv(a1, z1)}, Vector3(0, 1, 0));
        }
    }
}

// Nose and tail faces, with the lips under them.
void Ends(Builder& b, const Frame& f) {
    for (bool nose : {true, false}) {
        const float z = nose ? f.halfLength : -f.halfLength;
        // The outline functions are read at the very end of the car, as Sides does for its last
        // station, so the face closes the body without a gap.
        const float w = PlanHalfWidth(f.s, z), top = DeckHeight(f.s, z), low = f.s.sill - 0.08f;
        const Island& island = nose ? kNose : kTail;
        // Seen from outside, the nose island runs right to left and the tail island left to right.
        auto uv = [&](float x, float y) {
            // Measured against the full width, so a narrowed nose uses only the middle of its
            // island. At a width of 1.8 and a half width of 0.8 here, that is about 0.06 to 0.94.
            const float across = (x + f.halfWidth) / f.s.width;
            return island.At(nose ? 1.0f - across : across, Clamp01((y - f.s.sill) / (top - f.s.sill)));
        };
        const Vector3 out(0, 0, nose ? 1.0f : -1.0f);
        b.Quad(0, {Vector3(-w, f.s.sill, z), Vector3(w, f.s.sill, z), Vector3(w, top, z), Vector3(-w, top, z)},
               {uv(-w, f.s.sill), uv(w, f.s.sill), uv(w, top), uv(-w, top)}, out);
        b.Quad(1, {Vector3(-w, low, z), Vector3(w, low, z), Vector3(w, f.s.sill, z), Vector3(-w, f.s.sill, z)},
               {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, Vector3(0, -0.3f, out.z));
    }
}

struct Cabin {
    // Right side corners: front foot, roof front, roof back, rear foot.
    std::array<Vector3, 4> right;
    // Interpolates the side's lean: the foot's x at belt height, the roof's x at roof height. The
    // front corners serve the whole side, since the rear pair is built with the same two x values.
    float XAt(float y, const Frame& f) const {
        const float t = (y - f.s.beltHeight) / (f.s.roofHeight - f.s.beltHeight);
        return right[0].x + (right[1].x - right[0].x) * t;
    }
};

// Mirroring also reverses the winding, which Quad puts right from its outward direction.
Vector3 Mirror(Vector3 v) { return Vector3(-v.x, v.y, v.z); }

// The roof, the window frames and pillars (the cabin, painted in its own colour), the screens
// and side windows (glass).
void CabinFaces(Builder& cabin, Builder& glass, const Frame& f) {
    // The cabin tapers from its foot at belt height to the narrower or wider roof given by the
    // shape, both as shares of the car's half width.
    const float base = f.s.cabinWidth * f.halfWidth, roof = f.s.roofWidth * f.halfWidth;
    const Cabin c{{Vector3(base, f.s.beltHeight, f.screenZ), Vector3(roof, f.s.roofHeight, f.roofFrontZ),
                   Vector3(roof, f.s.roofHeight, f.roofBackZ), Vector3(base, f.s.beltHeight, f.rearZ)}};
    const auto& r = c.right;
    cabin.Quad(0, {Mirror(r[1]), r[1], r[2], Mirror(r[2])},
              {f.TopUv(-roof, r[1].z), f.TopUv(roof, r[1].z), f.TopUv(roof, r[2].z), f.TopUv(-roof, r[2].z)}, Vector3(0, 1, 0));
    // A screen framed by its pillars, the roof's edge and the scuttle.
    auto screen = [&](Vector3 foot, Vector3 top, const Island island, float dir) {
        // Corners run bottom left, bottom right, top right, top left for x from minus to plus. The
        // lambda below blends between them, s across and t upwards.
        const Vector3 outer[4] = {Mirror(foot), foot, top, Mirror(top)};
        auto at = [&](float s, float t) {
            const Vector3 low = Vector3::LerpUnclamped(outer[0], outer[1], s), high = Vector3::LerpUnclamped(outer[3], outer[2], s);
            return Vector3::LerpUnclamped(low, high, t);
        };
        // The frame's margins are fractions of the opening, not lengths: 9% at each side, 6% at
        // the foot, 10% at the roof.
        const float side = 0.09f, low = 0.06f, high = 0.1f;
        const Vector3 inner[4] = {at(side, low), at(1 - side, low), at(1 - side, 1 - high), at(side, 1 - high)};
        const Vector3 out(0, 1, dir);
        // Four quads join each outer edge to the inner edge with the same index; the modulo closes
        // the ring from corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i)
            cabin.Quad(0, {outer[i], outer[(i + 1) % 4], inner[(i + 1) % 4], inner[i]},
                       {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, out);
        glass.Quad(0, {inner[0], inner[1], inner[2], inner[3]},
                   {island.At(0, 0), island.At(1, 0), island.At(1, 1), island.At(0, 1)}, out);
    };
    screen(r[0], r[1], f.Glass(kScreenGlass), 1.0f);
    // The rear screen uses the rear foot and the roof's back corner, and faces backwards.
    screen(r[3], r[2], f.Glass(kRearGlass), -1.0f);

    // The window: the side's outline drawn in towards its middle; a pillar splits it in two.
    const float frame = 0.06f;
    const float yLow = f.s.beltHeight + frame, yHigh = f.s.roofHeight - frame * 0.8f;
    // Gives z at height y on the line from a to b, so the window's ends follow the slope of the
    // screens. The two heights must differ, as it divides by their difference.
    auto along = [](Vector3 a, Vector3 b, float y) { return a.z + (b.z - a.z) * (y - a.y) / (b.y - a.y); };
    // The front edge moves back and the rear edge forward by the frame's width.
    const float frontLow = along(r[0], r[1], yLow) - frame, frontHigh = along(r[0], r[1], yHigh) - frame;
    const float backLow = along(r[3], r[2], yLow) + frame, backHigh = along(r[3], r[2], yHigh) + frame;
    // Only an opening longer than half a metre at its top is split. With ends at 0.5 and -0.7 the
    // pillar is centred on -0.1 and covers -0.15 to -0.05.
    const bool pillar = frontHigh - backHigh > 0.5f;
    const float pz = (frontHigh + backHigh) * 0.5f, pw = 0.05f;
    for (bool right : {true, false}) {
        const float sx = right ? 1.0f : -1.0f;
        // Takes x from the side's lean, which keeps the frame, the pillar and the glass in one
        // plane.
        auto at = [&](float z, float y) { return Vector3(sx * c.XAt(y, f), y, z); };
        auto side = [&](float z, float y) { return f.SideUv(right, z, y); };
        const Vector3 out(sx, 0, 0);
        auto panel = [&](std::array<Vector3, 4> p) {
            cabin.Quad(0, p, {side(p[0].z, p[0].y), side(p[1].z, p[1].y), side(p[2].z, p[2].y), side(p[3].z, p[3].y)}, out);
        };
        const Vector3 q[4] = {right ? r[0] : Mirror(r[0]), right ? r[1] : Mirror(r[1]), right ? r[2] : Mirror(r[2]),
                              right ? r[3] : Mirror(r[3])};
        const Vector3 w[4] = {at(frontLow, yLow), at(frontHigh, yHigh), at(backHigh, yHigh), at(backLow, yLow)};
        // The four frame panels lie between the side's outline q and the window's corners w, index
        // by index, as for the screens.
        for (int i = 0; i < 4; ++i) panel({q[i], q[(i + 1) % 4], w[(i + 1) % 4], w[i]});
        const Island island = f.Glass(right ? kRightGlass : kLeftGlass);
        auto pane = [&](std::array<Vector3, 4> p) {
            std::array<Vector2, 4> uv;
            for (int i = 0; i < 4; ++i) {
                // Measured over the whole window and not the single pane, so two panes split by a
                // pillar share one continuous picture. The left side is reversed, as in SideUv.
                const float s = (p[static_cast<std::size_t>(i)].z - backLow) / (frontLow - backLow);
                uv[static_cast<std::size_t>(i)] =
                    island.At(right ? s : 1.0f - s, (p[static_cast<std::size_t>(i)].y - yLow) / (yHigh - yLow));
            }
            glass.Quad(0, p, uv, out);
        };
        if (!pillar) {
            pane({w[0], w[1], w[2], w[3]});
            continue;
        }
        // The glass in front of the pillar, the pillar itself in the cabin's mesh, then the glass
        // behind it.
        pane({w[0], w[1], at(pz + pw, yHigh), at(pz + pw, yLow)});
        panel({at(pz + pw, yLow), at(pz + pw, yHigh), at(pz - pw, yHigh), at(pz - pw, yLow)});
        pane({at(pz - pw, yLow), at(pz - pw, yHigh), w[2], w[3]});
    }
}

// The panels' underside, facing up: the paint does not pass it to the far side.
void Underside(Builder& b, const Frame& f, const std::vector<float>& z) {
    // Covers the full width at sill height from tail to nose, across the wheel wells as well.
    for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        const float w0 = PlanHalfWidth(f.s, z[i]), w1 = PlanHalfWidth(f.s, z[i + 1]);
        const float v0 = (z[i] + f.halfLength) / f.s.length, v1 = (z[i + 1] + f.halfLength) / f.s.length;
        b.Quad(0, {Vector3(-w0, f.s.sill, z[i]), Vector3(w0, f.s.sill, z[i]), Vector3(w1, f.s.sill, z[i + 1]), Vector3(-w1, f.s.sill, z[i + 1])},
               {Vector2(0, v0), Vector2(1, v0), Vector2(1, v1), Vector2(0, v1)}, Vector3(0, 1, 0));
    }
}

// Lamps and grille stand a centimetre proud of the nose and tail.
std::shared_ptr<engine::Mesh> Lights(const Frame& f) {
    // Sub-mesh 0 holds the front lamps, 1 the rear lamps and 2 the grille.
    Builder b(3);
    const Vector2 u0(0, 0), u1(1, 0), u2(1, 1), u3(0, 1);
    auto lamp = [&](int sub, float z, float x0, float x1, float y0, float y1) {
        // The position z doubles as the facing direction: it is positive at the nose and negative
        // at the tail. On the left side x0 is the larger value, which Quad's turning takes care
        // of.
        b.Quad(sub, {Vector3(x0, y0, z), Vector3(x1, y0, z), Vector3(x1, y1, z), Vector3(x0, y1, z)}, {u0, u1, u2, u3},
               Vector3(0, 0, z));
    };
    const float front = f.halfLength + 0.01f, back = -f.halfLength - 0.01f;
    const float wf = PlanHalfWidth(f.s, f.halfLength), wb = PlanHalfWidth(f.s, -f.halfLength);
    const float nose = DeckHeight(f.s, f.halfLength), tail = DeckHeight(f.s, -f.halfLength);
    for (float sx : {1.0f, -1.0f}) {
        // Widths are shares of the half width at this end and heights hang from the deck's edge,
        // so the lamps follow the car's shape.
        lamp(0, front, sx * wf * 0.5f, sx * wf * 0.9f, nose - 0.15f, nose - 0.04f);
        lamp(1, back, sx * wb * 0.55f, sx * wb * 0.92f, tail - 0.16f, tail - 0.05f);
    }
    lamp(2, front, -wf * 0.38f, wf * 0.38f, f.s.sill + 0.06f, nose - 0.08f);
    return b.Finish("car_lights");
}

} // namespace

// Full half width up to 0.6 from either end, then narrowing with the square of the distance. On a
// car 4 long and 1.8 wide with a taper of 0.2, z = 1.7 gives t = 0.5 and 0.9 * (1 - 0.2 * 0.25) =
// 0.855.
float PlanHalfWidth(const CarShape& s, float z) {
    const float half = s.length * 0.5f, zone = 0.6f;
    const float t = std::max(0.0f, std::abs(z) - (half - zone)) / zone;
    return s.width * 0.5f * (1.0f - s.planTaper * t * t);
}

float DeckHeight(const CarShape& s, float z) {
    const float half = s.length * 0.5f;
    // The windscreen's foot and the rear screen's foot; between them the deck stays at belt
    // height.
    const float front = s.screenBase * half, rear = s.rearBase * half;
    // The bonnet runs flat from the windscreen and rounds down to the nose in its last part.
    const float drop = std::max(front, half - 0.45f);
    // With a half length of 2 and the drop starting at 1.55, z = 1.775 gives t = 0.5, a quarter of
    // the fall. From a belt of 0.9 to a nose of 0.7 that is 0.85. The square makes the curve leave
    // the flat part without a kink.
    if (z > drop) {
        const float t = std::min(1.0f, (z - drop) / (half - drop));
        return s.beltHeight + (s.noseHeight - s.beltHeight) * t * t;
    }
    // The boot falls over its whole length, from the rear screen's foot to the tail; rear + half
    // is that length, as rear is measured from the car's middle.
    if (z < rear) {
        const float t = std::min(1.0f, (rear - z) / (rear + half));
        return s.beltHeight + (s.tailHeight - s.beltHeight) * t * t;
    }
    return s.beltHeight;
}

CarModelMeshes BuildCarModelMeshes(const CarShape& shape) {
    const Frame f(shape);
    // One list for the functions below, so that their panels share edges.
    const std::vector<float> z = Stations(f);
    Builder body(2), cabin(1), glass(1), under(1);
    // Sides adds to the underbody too, so neither builder may be finished before the last of these
    // calls.
    Sides(body, under, f, z);
    Deck(body, f, z);
    Floor(under, f, z);
    Underside(under, f, z);
    Ends(body, f);
    CabinFaces(cabin, glass, f);
    CarModelMeshes m;
    m.body = body.Finish("paintable_body");
    m.cabin = cabin.Finish("car_cabin");
    m.glass = glass.Finish("glass");
    m.underbody = under.Finish("underbody");
    m.lights = Lights(f);
    return m;
}

// Returns a wheel of radius 1 and width 1 with its axle along x; its outer face looks towards
// minus x. Sub-mesh 0 is the tyre, 1 the spokes and hub cap, 2 the gaps.
std::shared_ptr<engine::Mesh> BuildWheelMesh(int spokes, int detail) {
    Builder b(3);
    spokes = std::max(3, spokes);
    // A detail outside 0 to 2 is clamped, so the target is 8, 12 or 16.
    const int target = 8 + 4 * std::max(0, std::min(2, detail));   // segments round the wheel
    // Rounded to the nearest count, and at least 2 so that a gap follows each spoke. Five spokes
    // at detail 2 give 18 / 5 = 3 and 15 segments in all; a whole number per spoke keeps the
    // pattern even round the wheel.
    const int per = std::max(2, (target + spokes / 2) / spokes);     // segments per spoke
    const int n = spokes * per;
    const float rim = 0.64f, hub = 0.2f, outer = -0.5f;
    const Vector2 u0(0, 0), u1(1, 0), u2(1, 1), u3(0, 1);
    auto ring = [](float a, float r, float x) { return Vector3(x, r * std::cos(a), r * std::sin(a)); };
    const Vector3 left(-1, 0, 0);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        // The direction at the segment's middle, which tells Quad which side of the tread is
        // outside.
        const Vector3 radial = ring((a0 + a1) * 0.5f, 1.0f, 0.0f);
        // Tread and outer sidewall; the inner side, under the car, stays open.
        b.Quad(0, {ring(a0, 1, outer), ring(a1, 1, outer), ring(a1, 1, -outer), ring(a0, 1, -outer)}, {u0, u1, u2, u3}, radial);
        b.Quad(0, {ring(a0, rim, outer), ring(a1, rim, outer), ring(a1, 1, outer), ring(a0, 1, outer)}, {u0, u1, u2, u3}, left);
        // The rim inside the sidewall: spokes and the dark gaps between them, the hub cap standing out.
        b.Quad(i % per == 0 ? 1 : 2, {ring(a0, hub, outer), ring(a1, hub, outer), ring(a1, rim, outer), ring(a0, rim, outer)},
               {u0, u1, u2, u3}, left);
        // A flat cone whose tip stands 0.05 beyond the outer face.
        b.Triangle(1, {Vector3(outer - 0.05f, 0, 0), ring(a0, hub, outer), ring(a1, hub, outer)}, {u0, u1, u2}, left);
    }
    return b.Finish("alloy");
}

std::shared_ptr<engine::Mesh> BuildSpoilerMesh() {
    Builder b(1);
    const Vector2 u0(0, 0), u1(1, 0), u2(1, 1), u3(0, 1);
    // A closed box from its corners' extents.
    auto box = [&](Vector3 lo, Vector3 hi) {
        // Corners 0 to 3 go round the low z face and 4 to 7 repeat them at high z. Each row of
        // faces pairs with the direction of the same index in out, so reorder both together.
        const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
        const Vector3 out[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int i = 0; i < 6; ++i)
            b.Quad(0, {c[faces[i][0]], c[faces[i][1]], c[faces[i][2]], c[faces[i][3]]}, {u0, u1, u2, u3}, out[i]);
    };
    // The wing is 1.6 wide with its underside at 0.22, which is where the two posts below end;
    // change the heights together.
    box({-0.8f, 0.22f, -0.16f}, {0.8f, 0.26f, 0.14f});
    for (float x : {-0.5f, 0.5f}) box({x - 0.03f, 0.0f, -0.05f}, {x + 0.03f, 0.22f, 0.05f});
    return b.Finish("spoiler");
}

} // namespace content
