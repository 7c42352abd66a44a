/*
 * Turns a TrackSpec into a drivable scene. TrackFrames gives each centre point a position,
 * directions and wall distances, and the meshes, colliders, spawn places and racing line are
 * worked out from those frames. BuildTrack checks the outline first, then builds the racing line
 * before the walls, verges and roadside, since these read its nodes. Frames and nodes share one
 * index round a closed lap: stretch i runs from point i to point i + 1, wrapping at the end.
 * RegisterTrackScene puts this in a function for the scene registry and adds scenery, cars, team
 * places and sky.
 */
#include "content/tracks/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include "ai/RacingLine.h"
#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/HudLayout.h"
#include "content/PhysicsLayers.h"
#include "content/TestArena.h"
#include "content/tracks/MeshBatch.h"
#include "content/tracks/TrackCheck.h"
#include "content/tracks/TrackRace.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "race_view/cameras/SoccerCamera.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "session/arena/SpawningSystem.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace content::tracks {
namespace builder {

// Heights above the ground for the drawn layers: run-off, road, kerbs, then the start line. The
// gaps keep overlapping faces off a common plane, where they would flicker, so keep their order
// when changing one.
constexpr float kRoadTop = 0.02f;
constexpr float kRunOffTop = 0.012f;
constexpr float kVergeColliderTop = 0.005f;   // just above the ground, so the wheel rays meet it first
constexpr float kKerbTop = 0.035f;
constexpr float kLineTop = 0.04f;
constexpr float kKerbWidth = 0.9f;
constexpr float kKerbCornerRadius = 120.0f;   // corners tighter than this get kerbs
constexpr float kWallThickness = 1.0f;
constexpr float kStripeHeight = 0.3f;
constexpr float kWallClearance = 1.5f;         // an inner wall stays this far off a corner's centre
constexpr float kSpawnHeight = 0.5f;
constexpr float kFirstSpawnBehind = 6.0f;
constexpr float kSpawnStep = 6.0f;             // along the road between one place and the next
constexpr float kGroundHalfSize = 1000.0f;
constexpr float kLookAhead = 30.0f;            // metres the racing AI looks ahead by default
constexpr float kSlopeGroundDrop = 0.1f;       // a sloped ground lies this far under the road's chords
constexpr float kSlopeGroundStep = 4.0f;       // metres between the sloped ground's rows

Vector3 At(const TrackPoint& p, float y = 0.0f) { return Vector3(p.x, y, p.z); }

// The radius of the circle through three points: the product of the sides over four times the
// triangle's area. For (0,0), (0,10), (10,10) in x and z, side is -100, a right-hander, twiceArea
// is 100 and the radius is 10 * 10 * 14.14 / 200 = 7.07. Points in a line, or two that coincide,
// give infinity; side is set in that case too.
float TurnRadius(const TrackPoint& a, const TrackPoint& b, const TrackPoint& c, float& side) {
    const float ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
    side = ux * vz - uz * vx;   // below zero: a right-hand corner
    const float twiceArea = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
    if (twiceArea < 1e-6f) return INFINITY;
    const float ab = std::hypot(ux, uz), bc = std::hypot(vx, vz), ca = std::hypot(c.x - a.x, c.z - a.z);
    return ab * bc * ca / (2.0f * twiceArea);
}

float Radius(const TrackSpec& spec, std::size_t i) {
    const auto& p = spec.centre;
    const std::size_t n = p.size();
    float side = 0.0f;
    // Adding n before the remainder keeps the unsigned index from wrapping below zero at point 0.
    // The direction of the turn is dropped here; TrackFrames asks TurnRadius for it directly.
    return TurnRadius(p[(i + n - 1) % n], p[i], p[(i + 1) % n], side);
}

// The point `distance` metres back from the start along the centre line, and the way forward there.
void Behind(const std::vector<TrackFrame>& frames, float distance, Vector3& position, Vector3& forward) {
    // Goes back from frame 0 one piece at a time, taking each length off what is left until the
    // rest fits in a piece. With 4 m pieces and a distance of 6, the first piece leaves 2 and the
    // point lies halfway along the second.
    const std::size_t n = frames.size();
    std::size_t i = 0;
    float left = distance;
    for (std::size_t k = 0; k < n; ++k) {
        const Vector3 a = frames[(n - k) % n].position, b = frames[(n - k - 1) % n].position;
        const float length = Vector3::Distance(a, b);
        if (left <= length || k + 1 == n) {
            // A distance longer than the lap ends in the last piece, where the limit of 1 holds
            // the point at frame 0. A piece without length gives 0 instead of a division by zero.
            const float t = length > 0.0f ? std::min(1.0f, left / length) : 0.0f;
            position = Vector3::Lerp(a, b, t);
            // We walk backwards, so a is the piece's front end. The height difference stays in,
            // which tilts a spawned car along a slope.
            forward = Vector3::Normalize(a - b);
            return;
        }
        left -= length;
        i = k;
    }
    (void)i;
    position = frames[0].position;
    forward = frames[0].forward;
}

void Band(MeshBatch& batch, const TrackSpec& spec, const std::vector<TrackFrame>& frames, std::size_t i, float inner, float outer, float y, Color colour) {
    const TrackFrame& a = frames[i];
    const TrackFrame& b = frames[(i + 1) % frames.size()];
    // Offsets run along each frame's right, so negative ones lie left of the centre line. Inner
    // and outer may come in either order, because the batch sets the winding from the normal.
    batch.Quad(OnGround(spec, a.position + a.right * inner, y), OnGround(spec, a.position + a.right * outer, y),
               OnGround(spec, b.position + b.right * outer, y), OnGround(spec, b.position + b.right * inner, y),
               GroundNormal(spec, a.position.x, a.position.z), colour);
}

// A barrier segment's looks: its face towards the road, its top and stripe, its back.
bool KerbCorner(const TrackSpec& spec, std::size_t i) {
    const std::size_t n = spec.centre.size();
    // Either end being tight is enough, so the kerbs also cover the stretches leading into and out
    // of a curve. Straights have an infinite radius and fail the test.
    return spec.kerbs && std::min(Radius(spec, i), Radius(spec, (i + 1) % n)) < kKerbCornerRadius;
}

// The run-off's inner edge from the centre: the road's, or the kerb's on a corner.
float VergeEdge(const TrackSpec& spec, std::size_t i) { return spec.halfWidth + (KerbCorner(spec, i) ? kKerbWidth : 0.0f); }

void BarrierLooks(MeshBatch& batch, Vector3 a, Vector3 b, Vector3 outward, const TrackSpec& spec) {
    const TrackPalette& c = spec.palette;
    const float h = spec.wallHeight;
    // The line from a to b is the face towards the road, and the thickness grows away from it, so
    // the barrier takes no room from the run-off. With a height of 0.8 the stripe covers 0.5 to
    // 0.8. The ends stay open, as the next segment carries on from there.
    const Vector3 back = outward * kWallThickness;
    const Vector3 low(0.0f, h - kStripeHeight, 0.0f), top(0.0f, h, 0.0f);
    batch.Quad(a, b, b + low, a + low, outward * -1.0f, c.barrier);
    batch.Quad(a + low, b + low, b + top, a + top, outward * -1.0f, c.barrierTop);
    batch.Quad(a + top, b + top, b + back + top, a + back + top, Vector3::up(), c.barrierTop);
    batch.Quad(a + back, b + back, b + back + top, a + back + top, outward, c.barrier);
}

void WallCollider(engine::Transform* parent, Vector3 a, Vector3 b, Vector3 outward, float height) {
    const Vector3 along = b - a;
    // Two nodes at nearly the same place give no direction to turn the box by, so that segment
    // gets no collider.
    if (along.magnitude() < 1e-3f) return;
    auto* g = GameObject::Create("Wall");
    g->SetLayer(kLayerWall);
    g->transform()->SetParent(parent, false);
    // The box is centred half its thickness outward, which puts its inner face on the line from a
    // to b, where BarrierLooks draws it. These are track positions used as local ones, so the
    // parent must stand unturned at the origin.
    g->transform()->SetLocalPosition((a + b) * 0.5f + outward * (kWallThickness * 0.5f) + Vector3(0, height * 0.5f, 0));
    g->transform()->SetLocalRotation(Quaternion::LookRotation(along));
    // The extra length, half a thickness at each end, makes neighbouring boxes overlap and closes
    // the wedge that would open between them on the outside of a bend.
    g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(kWallThickness, height, along.magnitude() + kWallThickness));
}

// Static triangle meshes on the ground layer, a piece every kPieceStretches stretches of the
// lap: a wheel's ray then meets only the pieces about it. Each piece also holds the next
// stretch, so no ray slips between two pieces where they meet.
constexpr std::size_t kPieceStretches = 6;

// Used in a fixed order: Quad for the faces of a stretch, EndStretch to close it, and Build once
// after the last. Nothing reaches the scene before Build.
class PiecedSurface {
public:
    PiecedSurface(const TrackSpec& spec, engine::Transform* parent, const char* name, std::shared_ptr<engine::PhysicMaterial> material)
        : spec_(spec), parent_(parent), name_(name), material_(std::move(material)) {}
    // Four corners round a quad of the stretch being laid, set on the ground.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        // The first stretch opens by itself; later ones are opened by EndStretch.
        if (stretches_.empty()) stretches_.emplace_back();
        for (const Vector3& v : {a, b, c, d}) stretches_.back().push_back(OnGround(spec_, v, kVergeColliderTop));
    }
    void EndStretch() { stretches_.emplace_back(); }
    void Build() {
        while (!stretches_.empty() && stretches_.back().empty()) stretches_.pop_back();
        // The last EndStretch leaves an empty list behind. It has to be gone before counting, or
        // the wrap below would meet a stretch without faces.
        const std::size_t n = stretches_.size();
        for (std::size_t first = 0; first < n; first += kPieceStretches) {
            std::vector<Vector3> vertices;
            std::vector<int> triangles;
            // With more than six stretches a piece takes seven, its own six and the next one. For
            // 14 stretches the pieces start at 0, 6 and 12, and the last runs on past 13 to 0 and
            // beyond, which closes the lap. With six or fewer there is a single piece, and k < n
            // stops it from taking a stretch twice.
            for (std::size_t k = 0; k <= kPieceStretches && (n > kPieceStretches || k < n); ++k)
                for (const Vector3& v : stretches_[(first + k) % n]) {
                    vertices.push_back(v);
                    const int count = static_cast<int>(vertices.size());
                    // Corners arrive in fours, so each fourth one completes a quad and adds its
                    // two triangles. Indices count within this piece, since the vertex list starts
                    // afresh for each.
                    if (count % 4 == 0) triangles.insert(triangles.end(), {count - 4, count - 3, count - 2, count - 4, count - 2, count - 1});
                }
            auto* go = GameObject::Create(name_);
            go->SetLayer(kLayerGround);
            go->transform()->SetParent(parent_, false);
            auto* collider = go->AddComponent<engine::MeshCollider>();
            collider->SetMesh(std::move(vertices), std::move(triangles));
            // Without a material the collider keeps the one it was made with.
            if (material_) collider->SetSharedMaterial(material_);
        }
        stretches_.clear();
    }

private:
    // The spec is held by reference and the name as a bare pointer, so both must outlive this
    // object.
    const TrackSpec& spec_;
    engine::Transform* parent_;
    const char* name_;
    std::shared_ptr<engine::PhysicMaterial> material_;
    // One list of corners per stretch, four for each face, already at their final heights.
    std::vector<std::vector<Vector3>> stretches_;
};

// The run-off's own surface: both verges between the road (or kerb) and the barriers, static
// triangle meshes carrying the track's verge material, at the ground's heights.
void VergeCollider(const TrackSpec& spec, RacingLine& line, engine::Transform* parent) {
    const std::vector<TrackFrame> frames = TrackFrames(spec);
    const std::vector<RacingLineNode>& nodes = line.nodes();
    const std::size_t n = frames.size();
    // Frames and nodes are paired by index below, so a line built from another outline would join
    // the wrong points. In that case no verge is laid.
    if (n == 0 || nodes.size() != n) return;
    // A sloped track may come here without a verge surface, only for the heights; its pieces then
    // get no material.
    const auto material = spec.vergeSurface.empty()
                              ? nullptr
                              : std::make_shared<engine::PhysicMaterial>(spec.vergeSurface, spec.vergeFriction, spec.vergeFriction);
    // Each side apart: a piece's bounds then stay off the road, so the road's wheel rays pass
    // it by in the broadphase.
    PiecedSurface left(spec, parent, "Verges", material), right(spec, parent, "Verges", material);
    for (std::size_t i = 0; i < n; ++i) {
        const TrackFrame& f = frames[i];
        const TrackFrame& g = frames[(i + 1) % n];
        const RacingLineNode& a = nodes[i];
        const RacingLineNode& b = nodes[(i + 1) % n];
        // One edge serves both ends of the stretch. SlopeColliders and the drawn run-off take it
        // from the same function, so the surfaces meet without a gap.
        const float edge = VergeEdge(spec, i);
        left.Quad(a.GetLeftWallPosition(), f.position - f.right * edge, g.position - g.right * edge, b.GetLeftWallPosition());
        right.Quad(f.position + f.right * edge, a.GetRightWallPosition(), b.GetRightWallPosition(), g.position + g.right * edge);
        left.EndStretch();
        right.EndStretch();
    }
    left.Build();
    right.Build();
}

// The ground's rows across x, from one z to the next: one quad when flat; a sloped ground lies
// a little under the road so the road's straight chords stay above it.
std::vector<float> GroundRows(const TrackSpec& spec) {
    // A flat track gives just -1000 and 1000. A slope from z 10 to 218 gives -1000, 10, 14, 18 and
    // so on to 214, 218, 1000. The slope's points must be in rising order of z, as its first and
    // last are taken as the ends.
    const float g = kGroundHalfSize;
    std::vector<float> rows{-g};
    if (!spec.slope.empty()) {
        // Stops short of the last z, which is added once afterwards. The slope therefore ends
        // exactly on its own point even when its length is no multiple of the step, and no row is
        // empty.
        for (float z = spec.slope.front().z; z < spec.slope.back().z; z += kSlopeGroundStep) rows.push_back(z);
        rows.push_back(spec.slope.back().z);
    }
    rows.push_back(g);
    return rows;
}

Vector3 GroundCorner(const TrackSpec& spec, float x, float z) {
    // Only the drawn ground is lowered; the colliders take their heights from OnGround.
    return Vector3(x, GroundHeight(spec, x, z) - (spec.slope.empty() ? 0.0f : kSlopeGroundDrop), z);
}

void GroundLooks(MeshBatch& batch, const TrackSpec& spec) {
    const float g = kGroundHalfSize;
    const std::vector<float> rows = GroundRows(spec);
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        const float z0 = rows[k], z1 = rows[k + 1];
        // The normal comes from the middle of the row, so a row that begins where the gradient
        // changes is lit by its own slope and not by its neighbour's.
        batch.Quad(GroundCorner(spec, -g, z0), GroundCorner(spec, -g, z1), GroundCorner(spec, g, z1), GroundCorner(spec, g, z0),
                   GroundNormal(spec, 0.0f, (z0 + z1) * 0.5f), spec.palette.ground);
    }
}

// On a sloped track the flat arena floor lies under everything: the road carries a collider
// with its heights, as the verges do; beyond the barriers the floor catches what gets over.
void SlopeColliders(const TrackSpec& spec, engine::Transform* parent) {
    const std::vector<TrackFrame> frames = TrackFrames(spec);
    const std::size_t n = frames.size();
    // No material is passed, so the verge's friction stays off the road.
    PiecedSurface road(spec, parent, "RoadSurface", nullptr);
    // Road and kerbs, a quad a stretch, meeting the verges' inner edges.
    for (std::size_t i = 0; i < n; ++i) {
        const TrackFrame& f = frames[i];
        const TrackFrame& g = frames[(i + 1) % n];
        const float edge = VergeEdge(spec, i);
        // The width takes in the kerbs on both sides: with a half width of 6, a kerbed stretch
        // reaches 6.9 m each way and a plain one 6.
        road.Quad(f.position - f.right * edge, g.position - g.right * edge, g.position + g.right * edge, f.position + f.right * edge);
        road.EndStretch();
    }
    road.Build();
}

} // namespace builder

// The line must come from the same spec, with BuildTrackLine done: nodes are read by frame index
// without a check on their number. The spec needs a valid outline too, as the start line reads
// frame 0.
std::shared_ptr<engine::Mesh> BuildRoadsideMesh(const TrackSpec& spec, RacingLine& line) {
    using namespace builder;
    const std::vector<TrackFrame> frames = TrackFrames(spec);
    const std::vector<RacingLineNode>& nodes = line.nodes();
    const TrackPalette& c = spec.palette;
    MeshBatch batch;
    GroundLooks(batch, spec);
    const std::size_t n = frames.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TrackFrame& f = frames[i];
        const bool corner = KerbCorner(spec, i);
        const float edge = VergeEdge(spec, i);
        // The run-off reaches the barriers, which stand where the racing line puts its walls.
        const TrackFrame& g = frames[(i + 1) % n];
        const RacingLineNode& a = nodes[i];
        const RacingLineNode& b = nodes[(i + 1) % n];
        // One normal, taken at the near end, lights the run-off on both sides of this stretch.
        const Vector3 up = GroundNormal(spec, f.position.x, f.position.z);
        const auto runOff = [&](Vector3 p) { return OnGround(spec, p, kRunOffTop); };
        batch.Quad(runOff(a.GetLeftWallPosition()), runOff(f.position - f.right * edge), runOff(g.position - g.right * edge),
                   runOff(b.GetLeftWallPosition()), up, c.runOff);
        batch.Quad(runOff(f.position + f.right * edge), runOff(a.GetRightWallPosition()), runOff(b.GetRightWallPosition()),
                   runOff(g.position + g.right * edge), up, c.runOff);
        if (corner) {
            // Kerb colours change with each stretch, so a block is as long as the distance between
            // two centre points.
            const Color kerb = i % 2 == 0 ? c.kerbA : c.kerbB;
            Band(batch, spec, frames, i, -edge, -spec.halfWidth, kKerbTop, kerb);
            Band(batch, spec, frames, i, spec.halfWidth, edge, kKerbTop, kerb);
        }
        // BuildTrackLine sets no node rotations itself; they come from the RacingLine, so its
        // changes must have been applied before its left and right can serve as outward
        // directions.
        BarrierLooks(batch, OnGround(spec, a.GetLeftWallPosition()), OnGround(spec, b.GetLeftWallPosition()),
                     a.rotation * Vector3::left(), spec);
        BarrierLooks(batch, OnGround(spec, a.GetRightWallPosition()), OnGround(spec, b.GetRightWallPosition()),
                     a.rotation * Vector3::right(), spec);
    }
    // The start line: a chequered band across the road at node 0.
    const TrackFrame& s = frames[0];
    // As many squares as whole metres of half width, which makes each about 2 m: a half width of 8
    // gives 8 squares of 2 m, and 6.5 gives 6 of 2.17 m. They always fill the road exactly, and
    // there are at least two.
    const int squares = std::max(2, static_cast<int>(spec.halfWidth));
    const float size = 2.0f * spec.halfWidth / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < squares; ++k) {
            // The square's rear left corner. Row 0 starts one square behind the node and row 1 at
            // it, so the band straddles the start.
            const Vector3 a = s.position + s.right * (-spec.halfWidth + size * static_cast<float>(k)) +
                              s.forward * (size * static_cast<float>(row - 1));
            const Color colour = (row + k) % 2 == 0 ? c.startLine : Color(0.08f, 0.08f, 0.08f, 1.0f);
            batch.Quad(OnGround(spec, a, kLineTop), OnGround(spec, a + s.forward * size, kLineTop),
                       OnGround(spec, a + s.forward * size + s.right * size, kLineTop), OnGround(spec, a + s.right * size, kLineTop),
                       GroundNormal(spec, a.x, a.z), colour);
        }
    }
    return batch.Build();
}

namespace builder {

void AddSun(const TrackPalette& c) {
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(c.sunAngles));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = c.sunIntensity;
    light->color = c.sun;
    // The ambient light is a setting shared by the whole program, not part of the sun object, and
    // stays until something else sets it.
    engine::RenderSettings::ambientLight = c.ambient;
}

void AddTeamPlaces(const std::vector<SpawnPose>& spawns) {
    GameObject* root = GameObject::Create("SpawningSystem");
    auto* spawning = root->AddComponent<SpawningSystem>();
    SpawningSystem::SpawningMode mode;
    // Places go to the teams in turn: 0 is BlueSpawn0, 1 is RedSpawn0, 2 is BlueSpawn1.
    // TrackSpawns puts even places on the left, so blue gets the left column, and with an odd
    // number blue has one more.
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        GameObject* point = GameObject::Create((i % 2 == 0 ? "BlueSpawn" : "RedSpawn") + std::to_string(i / 2));
        point->transform()->SetParent(root->transform(), false);
        point->transform()->SetPositionAndRotation(spawns[i].position, spawns[i].rotation);
        (i % 2 == 0 ? mode.blueSpawns : mode.redSpawns).push_back(point->transform());
    }
    spawning->modes.push_back(std::move(mode));
}

// Once the scene runs (the chase rig is loaded by then): the world cameras clear to the
// track's sky, and a rig's outer camera, covered by its inner one, draws nothing.
// In a room, until its own start brings the cars, the chase rig looks down the road from
// behind the grid.
class TrackSky : public engine::Behaviour {
public:
    // RegisterTrackScene fills these in right after adding the component, as OnStart reads them.
    Color sky;
    Vector3 gridView, gridTarget;

protected:
    void OnStart() override {
        SoccerCamera* rig = SoccerCamera::Instance.get();
        // The rig is moved only in a live multiplayer game. Other games and full replays keep the
        // view it has, and a scene without a rig skips this.
        if (rig && GameManager::gameType == GameSession::GameType::Multiplayer && !GameManager::IsFullReplay)
            rig->transform()->SetPositionAndRotation(gridView, Quaternion::LookRotation(gridTarget - gridView));
        for (auto* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
            if (camera->cullingMask != kWorldCullingMask) continue;
            camera->backgroundColor = sky;
            // A camera with another world camera below it is the outer one. It has its sky colour
            // by now, and a mask of 0 leaves it no layers to draw, so the world isn't drawn twice.
            // With deeper nesting only the innermost keeps its mask.
            for (auto* inner : camera->gameObject()->GetComponentsInChildren<engine::Camera>(true))
                if (inner != camera && inner->cullingMask == kWorldCullingMask) {
                    camera->cullingMask = 0;
                    break;
                }
        }
    }
};

} // namespace builder

std::vector<TrackFrame> TrackFrames(const TrackSpec& spec) {
    const auto& p = spec.centre;
    const std::size_t n = p.size();
    std::vector<TrackFrame> frames;
    // Fewer than three points enclose no lap. Callers see the empty list: TrackSpawns then returns
    // no places and BuildRoadMesh an empty mesh.
    if (n < 3) return frames;
    frames.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TrackPoint& a = p[(i + n - 1) % n];
        const TrackPoint& b = p[(i + 1) % n];
        TrackFrame f;
        f.position = builder::At(p[i], GroundHeight(spec, p[i].x, p[i].z));
        // The direction at a point runs from its previous neighbour to its next, which halves the
        // bend between the two stretches. It stays level on a slope; only the position carries the
        // height.
        f.forward = Vector3::Normalize(Vector3(b.x - a.x, 0.0f, b.z - a.z));
        // A quarter turn to the right seen from above: forward (0,0,1) gives right (1,0,0).
        f.right = Vector3(f.forward.z, 0.0f, -f.forward.x);
        float side = 0.0f;
        const float radius = builder::TurnRadius(a, p[i], b, side);
        // The lines across the road converge on the inside of a corner, and past its centre the
        // wall would fold over itself. With a half width of 8 and walls at 12, a radius of 20
        // keeps 12, a radius of 10 gives 8.5, and a radius of 5 gives 8, since the wall may not
        // come onto the road.
        const float inner = std::max(spec.halfWidth, std::min(spec.wallDistance, radius - builder::kWallClearance));
        // A positive side is a left-hand corner, so the left wall is the inner one. On a straight
        // both keep the full distance.
        f.leftWall = side > 0.0f ? inner : spec.wallDistance;
        f.rightWall = side < 0.0f ? inner : spec.wallDistance;
        frames.push_back(f);
    }
    return frames;
}

std::vector<SpawnPose> TrackSpawns(const TrackSpec& spec) {
    std::vector<SpawnPose> spawns;
    const std::vector<TrackFrame> frames = TrackFrames(spec);
    if (frames.empty()) return spawns;
    for (int k = 0; k < spec.maxPlayers; ++k) {
        Vector3 at, forward;
        // Place k lies 6 + 6k metres behind the start: 6, 12, 18 and so on.
        builder::Behind(frames, builder::kFirstSpawnBehind + builder::kSpawnStep * static_cast<float>(k), at, forward);
        const Vector3 right(forward.z, 0.0f, -forward.x);
        // Places alternate left and right at 0.45 of the half width, 3.6 m off the centre on a
        // road 8 m to each side. Cars in the same column are thus 12 m apart.
        const float side = (k % 2 == 0 ? -0.45f : 0.45f) * spec.halfWidth;
        SpawnPose pose;
        pose.position = OnGround(spec, at + right * side, builder::kSpawnHeight);
        pose.rotation = Quaternion::LookRotation(forward);
        spawns.push_back(pose);
    }
    return spawns;
}

std::shared_ptr<engine::Mesh> BuildRoadMesh(const TrackSpec& spec) {
    auto mesh = std::make_shared<engine::Mesh>();
    const std::vector<TrackFrame> frames = TrackFrames(spec);
    const int n = static_cast<int>(frames.size());
    std::vector<int> indices;
    // Each frame adds two vertices, left at 2i and right at 2i + 1, which the stretches before and
    // after share. Unlike the batch's separate faces, this shades the road smoothly over changes
    // of slope.
    for (const TrackFrame& f : frames) {
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 edge = f.position + f.right * (side * spec.halfWidth);
            mesh->vertices.push_back(OnGround(spec, edge, builder::kRoadTop));
            mesh->normals.push_back(GroundNormal(spec, edge.x, edge.z));
            mesh->colors.push_back(spec.palette.asphalt);
        }
    }
    for (int i = 0; i < n; ++i) {
        // The last stretch joins back to the first frame: with 100 frames, i = 99 uses vertices
        // 198 and 199 behind and 0 and 1 ahead.
        const int l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * ((i + 1) % n), r1 = 2 * ((i + 1) % n) + 1;
        // Seen from above, clockwise: left, ahead-left, ahead-right, then left, ahead-right, right.
        for (int v : {l0, l1, r1, l0, r1, r0}) indices.push_back(v);
    }
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

RacingLine* BuildTrackLine(const TrackSpec& spec, GameObject* holder) {
    // A racing line already on the holder is used again, and its nodes and sectors are replaced
    // below.
    RacingLine* line = holder->GetComponent<RacingLine>();
    if (!line) line = holder->AddComponent<RacingLine>();
    std::vector<RacingLineNode> nodes;
    // One node per frame in the same order, which is what lets the colliders and looks pair them
    // by index.
    for (const TrackFrame& f : TrackFrames(spec)) {
        RacingLineNode node;
        node.position = f.position;
        node.leftBorderDistance = spec.halfWidth;
        node.rightBorderDistance = spec.halfWidth;
        node.leftWallDistance = f.leftWall;
        node.rightWallDistance = f.rightWall;
        nodes.push_back(node);
    }
    std::vector<TrackSector> sectors;
    for (const SectorPlan& p : spec.sectors) {
        TrackSector s;
        s.percentageEndOfSector = p.end;
        s.lookAheadDistance = p.lookAhead;
        s.gripModifier = p.grip;
        s.decelerationModifier = p.deceleration;
        sectors.push_back(s);
    }
    if (sectors.empty()) {
        // One stretch: the racing AI looks a fixed distance ahead, whatever the lap's length.
        float length = 0.0f;
        for (std::size_t i = 0; i < spec.centre.size(); ++i) {
            const TrackPoint a = spec.centre[i], b = spec.centre[(i + 1) % spec.centre.size()];
            length += std::hypot(b.x - a.x, b.z - a.z);
        }
        // The first value is a share of the lap: 30 m on a lap of 600 m is 0.05. The max holds it
        // at 1 for laps under 30 m and keeps the divisor above zero.
        sectors.push_back(TrackSector{builder::kLookAhead / std::max(length, builder::kLookAhead), 1.0f, 0.08f, 1.0f});
    }
    // The closed path, nodes and sectors all go in before ApplyChanges, which works from them.
    line->closedPath = true;
    line->SetNodes(std::move(nodes));
    line->SetSectors(std::move(sectors));
    // Twice: the first pass computes the node speeds, the second builds their control points.
    line->ApplyChanges();
    line->ApplyChanges();
    return line;
}

BuiltTrack BuildTrack(const TrackSpec& spec) {
    BuiltTrack built;
    // Checked before any object is made, so a bad outline leaves nothing half built in the scene.
    // The caller gets the message in error and finds no root.
    built.error = CheckCentreLine(spec);
    if (!built.error.empty()) {
        engine::Logger::LogError(built.error);
        return built;
    }
    built.root = BuildTestArena();
    built.root->SetName(spec.name + "Track");
    auto* holder = GameObject::Create("RacingLine");
    built.line = BuildTrackLine(spec, holder);
    auto* walls = GameObject::Create("TrackWalls");
    const std::vector<RacingLineNode>& nodes = built.line->nodes();
    // The last node joins the first, which closes both walls. The end points are the ones
    // BuildRoadsideMesh uses, so a car hits the barrier where it sees it.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const RacingLineNode& n = nodes[i];
        const RacingLineNode& m = nodes[(i + 1) % nodes.size()];
        builder::WallCollider(walls->transform(), OnGround(spec, n.GetLeftWallPosition()), OnGround(spec, m.GetLeftWallPosition()),
                              n.rotation * Vector3::left(), spec.wallHeight);
        builder::WallCollider(walls->transform(), OnGround(spec, n.GetRightWallPosition()), OnGround(spec, m.GetRightWallPosition()),
                              n.rotation * Vector3::right(), spec.wallHeight);
    }
    if (!spec.slope.empty()) builder::SlopeColliders(spec, built.root->transform());
    // A slope needs the verge collider even without a surface of its own, or there would be
    // nothing to drive on between the road and the barriers. A flat track without a verge surface
    // uses the arena floor alone.
    if (!spec.vergeSurface.empty() || !spec.slope.empty()) builder::VergeCollider(spec, *built.line, built.root->transform());
    auto* looks = GameObject::Create("TrackLooks");
    DrawnMesh(looks, "Road", BuildRoadMesh(spec), true);
    DrawnMesh(looks, "Roadside", BuildRoadsideMesh(spec, *built.line), true);
    builder::AddSun(spec.palette);
    built.spawns = TrackSpawns(spec);
    return built;
}

void RegisterTrackScene(const TrackSpec& spec, TrackScenery scenery) {
    // The function runs when the scene is loaded, long after this call may have returned, so it
    // keeps its own copies of the spec and the scenery.
    engine::SceneRegistry::Add(spec.name, [spec, scenery] {
        BuiltTrack built = BuildTrack(spec);
        // A failed outline or a spec without places stops here, before any cars or menus are
        // built.
        if (!built.root || built.spawns.empty()) return;
        if (scenery) scenery(spec, built.root);
        BuildSceneGuiManager();
        DrivingSceneLayout layout;
        const bool race = GameManager::modeStr == kRaceMode;
        SpawnPose first = race ? RacePlayerPlace(built.spawns) : built.spawns.front();
        // Driving alone may start on the line itself. Only the player's car moves there; the
        // places in built.spawns stay as they are for the teams.
        if (spec.soloOnStartLine && !race) {
            const TrackFrame start = TrackFrames(spec).front();
            // The frame's forward is level, so the car starts level here, while places from
            // TrackSpawns tilt with the road.
            first = {start.position + Vector3(0.0f, builder::kSpawnHeight, 0.0f), Quaternion::LookRotation(start.forward)};
        }
        layout.carSpawn = first.position;
        layout.carSpawnRotation = first.rotation;
        layout.centreSpawn = first.position + Vector3(0.0f, 1.5f, 12.0f);
        BuildDrivingScene(layout);
        builder::AddTeamPlaces(built.spawns);
        if (race) AddTrackRace(built.spawns);
        auto* sky = GameObject::Create("TrackSky")->AddComponent<builder::TrackSky>();
        sky->sky = spec.palette.sky;
        const Vector3 ahead = first.rotation * Vector3::forward();
        // The view stands 9 m behind the player's place and 3.5 m up, looking at a point 25 m
        // ahead of it.
        sky->gridView = first.position - ahead * 9.0f + Vector3(0.0f, 3.5f, 0.0f);
        sky->gridTarget = first.position + ahead * 25.0f;
    });
}

} // namespace content::tracks
