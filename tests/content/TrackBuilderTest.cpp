// The track builder on every built track: a closed road without gaps, the racing line on the
// road, the grid of spawn places behind the start; and the centre lines it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ai/RacingLine.h"
#include "content/PhysicsLayers.h"
#include "content/TestTrack.h"
#include "content/tracks/CatalogueTracks.h"
#include "content/tracks/TrackCheck.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Matrix4x4.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

using content::tracks::TrackPoint;
using content::tracks::TrackSpec;
using engine::Vector3;

// Metres. The racing line and the spawn places must leave half a car's width to the road's edge,
// and spawn places stand at least one car length apart, centre to centre.
constexpr float kCarLength = 4.6f;
constexpr float kCarHalfWidth = 1.0f;

// The test track comes first, then the catalogue's. The specs are copies in a vector of their own,
// which a range-for over the call keeps alive for the whole loop.
std::vector<TrackSpec> BuiltTracks() {
    std::vector<TrackSpec> specs{content::TestTrackSpec()};
    for (const auto& track : content::tracks::CatalogueTracks()) specs.push_back(track.spec);
    return specs;
}

// Distance from a point to the centre line seen from above, and the centre line's way there.
float ToCentre(const TrackSpec& spec, Vector3 p, Vector3* along = nullptr) {
    // Starting from infinity lets the first stretch win whatever its distance, so along is written
    // whenever the centre line has points.
    float best = INFINITY;
    const auto& c = spec.centre;
    for (std::size_t i = 0; i < c.size(); ++i) {
        // The modulo joins the last point back to the first, so the closing stretch is measured
        // like the others.
        const TrackPoint a = c[i], b = c[(i + 1) % c.size()];
        const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
        // How far along the stretch the nearest spot lies, held to its two ends. With a at (0, 0),
        // b at (10, 0) and p at (13, 4), the raw 1.3 becomes 1 and the distance is hypot(3, 4) =
        // 5.
        const float t = std::fmax(0.0f, std::fmin(1.0f, ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2));
        const float d = std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
        // On a tie the earlier stretch stays, so a point equally near two stretches gets the
        // direction of the one with the lower index.
        if (d < best) {
            best = d;
            if (along) *along = Vector3::Normalize(Vector3(dx, 0.0f, dz));
        }
    }
    return best;
}

class TrackBuilderTest : public EngineFixture {};

// Works on the mesh's indices alone: it counts how many triangles use each edge and reads the
// shape of the road from the edges used once.
TEST_F(TrackBuilderTest, EveryTracksRoadIsOneClosedBandWithoutGaps) {
    for (const TrackSpec& spec : BuiltTracks()) {
        SCOPED_TRACE(spec.name);
        // An empty message means the centre line was accepted.
        EXPECT_EQ(content::tracks::CheckCentreLine(spec), "");
        const auto road = content::tracks::BuildRoadMesh(spec);
        const int n = static_cast<int>(spec.centre.size());
        // Two vertices for each centre point and two triangles for each stretch, hence 2n vertices
        // and 6n indices, the closing stretch included.
        ASSERT_EQ(road->vertexCount(), 2 * n);
        const std::vector<int> tris = road->triangles();
        ASSERT_EQ(static_cast<int>(tris.size()), 6 * n);
        std::map<std::pair<int, int>, int> edges;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const Vector3 a = road->vertices[tris[t]], b = road->vertices[tris[t + 1]], c = road->vertices[tris[t + 2]];
            // The cross product's y is positive only for a triangle with area whose winding faces
            // up: a (0,0,0), b (0,0,1), c (1,0,0) gives y = 1, and swapping b and c gives -1.
            EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3 << " is flat or faces down";
            for (int k = 0; k < 3; ++k) {
                const int u = tris[t + k], v = tris[t + (k + 1) % 3];
                // The smaller index goes first so that neighbouring triangles, which may run along
                // a shared edge in opposite directions, count under one key: 4 to 2 and 2 to 4 are
                // both {2, 4}.
                ++edges[{std::min(u, v), std::max(u, v)}];
            }
        }
        // Inner edges join two triangles; the rest are the two edges of the road, each a loop of n.
        std::map<int, int> borderUse;
        int border = 0;
        for (const auto& [edge, uses] : edges) {
            ASSERT_LE(uses, 2);
            if (uses == 1) {
                ++border;
                // Even vertices lie on one side of the road and odd ones on the other. An edge
                // used once that joins an even to an odd vertex would be an open end of the band,
                // where a stretch is missing.
                EXPECT_EQ(edge.first % 2, edge.second % 2) << "a border edge crosses the road";
                ++borderUse[edge.first];
                ++borderUse[edge.second];
            }
        }
        // The 2n triangles have 6n sides; with 2n of them on the border, the other 4n pair up into
        // 2n inner edges. For n = 4 that is 24 sides: 8 border ones and 8 shared edges.
        EXPECT_EQ(border, 2 * n);
        // Two border edges at a vertex are one coming in and one going out, so the border has no
        // loose ends and closes into loops.
        for (const auto& [vertex, uses] : borderUse) EXPECT_EQ(uses, 2) << "the edge breaks at vertex " << vertex;
        EXPECT_EQ(static_cast<int>(borderUse.size()), 2 * n);
    }
}

TEST_F(TrackBuilderTest, TheRacingLineStaysOnTheRoadAllTheWayRound) {
    for (const TrackSpec& spec : BuiltTracks()) {
        SCOPED_TRACE(spec.name);
        RacingLine* line = content::tracks::BuildTrackLine(spec, engine::GameObject::Create(spec.name));
        // One node for each centre point.
        ASSERT_EQ(line->nodes().size(), spec.centre.size());
        float worst = 0.0f;
        // Samples the line at fractions 0 to 0.9995, so the stretches interpolated between nodes
        // are tested as well as the nodes. The worst distance is kept, and height plays no part in
        // it.
        for (int i = 0; i < 2000; ++i) worst = std::fmax(worst, ToCentre(spec, line->InterpolateRacingLinePosition(static_cast<float>(i) / 2000.0f)));
        // The car's centre must stay half a car inside the edge: on a road of half width 6 the
        // line may stray less than 5 from the centre.
        EXPECT_LT(worst, spec.halfWidth - kCarHalfWidth);
        for (const RacingLineNode& node : line->nodes()) {
            // On each side the wall may stand at the road's border or beyond it, never inside it.
            EXPECT_GE(node.leftWallDistance, node.leftBorderDistance);
            EXPECT_GE(node.rightWallDistance, node.rightBorderDistance);
        }
    }
}

TEST_F(TrackBuilderTest, SixSpawnPlacesOnTheRoadBehindTheStartFacingAlongItApart) {
    for (const TrackSpec& spec : BuiltTracks()) {
        SCOPED_TRACE(spec.name);
        const auto spawns = content::tracks::TrackSpawns(spec);
        ASSERT_EQ(static_cast<int>(spawns.size()), 6);
        const Vector3 start(spec.centre[0].x, 0.0f, spec.centre[0].z);
        // The first stretch's direction seen from above; the start and the places are flattened
        // too, so a slope does not change the distance behind the line.
        const Vector3 ahead = Vector3::Normalize(Vector3(spec.centre[1].x - spec.centre[0].x, 0.0f, spec.centre[1].z - spec.centre[0].z));
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            Vector3 along;
            const Vector3 p = spawns[i].position;
            // This call also fills along, which the next check reads, so it has to come first.
            EXPECT_LE(ToCentre(spec, p, &along) + kCarHalfWidth, spec.halfWidth) << "place " << i;
            // Both directions have length one, so 0.98 allows about 11 degrees between the car's
            // heading and the road's.
            EXPECT_GT(Vector3::Dot(spawns[i].rotation * Vector3::forward(), along), 0.98f) << "place " << i;
            // A negative value is behind the start. More than half a length, 2.3 m, keeps the
            // car's nose behind the line as well as its middle.
            EXPECT_LT(Vector3::Dot(Vector3(p.x, 0.0f, p.z) - start, ahead), -kCarLength * 0.5f) << "place " << i;
            EXPECT_GT(p.y, 0.0f);
            // Compares each place with the ones before it, so each pair is looked at once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GE(Vector3::Distance(p, spawns[j].position), kCarLength) << "places " << j << " and " << i;
        }
    }
}

TEST_F(TrackBuilderTest, BadCentreLinesAreRefusedWithTheTrackAndThePoint) {
    TrackSpec open = content::TestTrackSpec();
    open.name = "Open";
    // Without its last ten points the line ends well short of its first.
    open.centre.resize(open.centre.size() - 10);
    TrackSpec bowtie;
    bowtie.name = "Bowtie";
    // Going round in this order, the sides (0, 0) to (150, 150) and (150, 0) to (0, 150) cross at
    // (75, 75).
    bowtie.centre = content::tracks::RoundedOutline({{0, 0, 20}, {150, 150, 20}, {150, 0, 20}, {0, 150, 20}}, 8.0f);
    TrackSpec sharp;
    sharp.name = "Sharp";
    // The first corner is rounded by 2 where the others have 30; the half width it is held against
    // is 6.0 m.
    sharp.centre = content::tracks::RoundedOutline({{0, 0, 2}, {0, 200, 30}, {120, 100, 30}}, 8.0f);
    TrackSpec backwards = content::TestTrackSpec();
    backwards.name = "Backwards";
    // The third entry falls back from 80 to 60, and points count from 0, so the message names
    // point 2.
    backwards.slope = {{0, 0}, {80, 5}, {60, 8}};
    const struct {
        // The cases hold references, so the specs above must outlive this array.
        const TrackSpec& spec;
        std::string message;
    } cases[] = {
        {backwards, "Track \"Backwards\": the ground's slope goes back at its point 2 (z 60.0 m after 80.0 m)"},
        {open, "Track \"Open\": the centre line is not closed: its last point (point " + std::to_string(open.centre.size() - 1) + ") is "},
        {bowtie, "Track \"Bowtie\": the centre line crosses itself: the stretch from point "},
        {sharp, "Track \"Sharp\": the centre line has a corner at point "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec.name);
        const std::string message = content::tracks::CheckCentreLine(c.spec);
        // Only the start is compared, since the rest of some messages holds figures worked out
        // from the generated points.
        EXPECT_THAT(message, ::testing::StartsWith(c.message));
        // A refused build must give the same message as the check alone, both in its result and in
        // the log, and leave no racing line in the scene.
        const content::tracks::BuiltTrack built = content::tracks::BuildTrack(c.spec);
        EXPECT_EQ(built.root, nullptr);
        EXPECT_EQ(built.error, message);
        EXPECT_FALSE(engine::GameObject::Find("RacingLine"));
        EXPECT_TRUE(log.Contains(message));
    }
    EXPECT_THAT(content::tracks::CheckCentreLine(sharp), ::testing::HasSubstr(", tighter than the road's half width of 6.0 m"));
    EXPECT_THAT(content::tracks::CheckCentreLine(open), ::testing::EndsWith(" m from its first"));
}

// The first 300 m of Zanthar Airport's start straight keep 15 m beside the road free of objects.
TEST_F(TrackBuilderTest, TheAirportsStartStraightKeepsItsStripsClear) {
    const TrackSpec spec = content::tracks::ZantharAirportSpec();
    engine::GameObject* root = engine::GameObject::Create("Airport");
    content::tracks::ZantharAirportScenery(spec, root);
    const TrackPoint start = spec.centre[0];
    const Vector3 ahead = Vector3::Normalize(Vector3(spec.centre[1].x - start.x, 0.0f, spec.centre[1].z - start.z));
    // A quarter turn of ahead in the ground plane: ahead (0, 0, 1) gives right (1, 0, 0).
    const Vector3 right(ahead.z, 0.0f, -ahead.x);
    int inside = 0, checked = 0;
    for (auto* filter : root->GetComponentsInChildren<engine::MeshFilter>(true)) {
        const engine::Matrix4x4 world = engine::LocalToWorldMatrix(*filter->transform());
        for (const Vector3& v : filter->sharedMesh->vertices) {
            // Measured from the start point. The height left in p does not matter, as ahead and
            // right are both level.
            const Vector3 p = world.MultiplyPoint3x4(v) - Vector3(start.x, 0.0f, start.z);
            const float along = Vector3::Dot(p, ahead), across = std::fabs(Vector3::Dot(p, right));
            ++checked;
            // The absolute value of across covers the strips on both sides. With a half width of
            // 6, a vertex counts when it is more than 6 and less than 21 from the start straight's
            // middle.
            if (along >= 0.0f && along <= 300.0f && across > spec.halfWidth && across < spec.halfWidth + 15.0f) ++inside;
        }
    }
    // Guards the zero below, which scenery that built nothing would also give.
    EXPECT_GT(checked, 500);
    EXPECT_EQ(inside, 0);
    EXPECT_GE(spec.wallDistance, spec.halfWidth + 15.0f);   // the barrier stands beyond the strip
}

// The road's collider lies under the racing line everywhere, the barriers stand beside it at
// its height and the grid's places just above it; Ski Zanthar climbs while doing so.
TEST_F(TrackBuilderTest, TheRoadBarriersAndGridFollowTheGroundsHeight) {
    for (const TrackSpec& spec : BuiltTracks()) {
        SCOPED_TRACE(spec.name);
        const content::tracks::BuiltTrack built = content::tracks::BuildTrack(spec);
        ASSERT_NE(built.line, nullptr);
        // No frame runs between building and the raycasts, so the colliders' places are handed to
        // physics here.
        engine::Physics::SyncTransforms();
        float lowest = INFINITY, highest = -INFINITY;
        const auto& nodes = built.line->nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const RacingLineNode& n = nodes[i];
            lowest = std::fmin(lowest, n.position.y);
            highest = std::fmax(highest, n.position.y);
            engine::RaycastHit hit;
            // The ray starts 2 m above the node and reaches 2 m below it, so a road that is too
            // high or too low is still hit and the height check can report by how much.
            ASSERT_TRUE(engine::Physics::Raycast(n.position + Vector3(0.0f, 2.0f, 0.0f), Vector3::down(), hit, 4.0f)) << "node " << i;
            EXPECT_NEAR(hit.point.y, n.position.y, 0.05f) << "node " << i;
            // Looking out across the road at a car's height: each side's barrier, where the line puts it.
            const Vector3 right = n.rotation * Vector3::right();
            // Flattened so that the ray runs level even where the node's rotation leans with the
            // road.
            const Vector3 across = Vector3::Normalize(Vector3(right.x, 0.0f, right.z));
            for (const float side : {-1.0f, 1.0f}) {
                const float wall = side > 0.0f ? n.rightWallDistance : n.leftWallDistance;
                engine::RaycastHit barrier;
                // Only the wall layer is hit, so the road and scenery cannot stand in for a
                // barrier. The extra 2 m finds one set slightly too far out, which the distance
                // check then judges.
                ASSERT_TRUE(engine::Physics::Raycast(n.position + Vector3(0.0f, 0.6f, 0.0f), across * side, barrier, wall + 2.0f,
                                                     1 << content::kLayerWall))
                    << "node " << i << " side " << side;
                EXPECT_NEAR(barrier.distance, wall, 1.0f) << "node " << i << " side " << side;
            }
        }
        if (spec.name == "SkiZantharDrift") {
            EXPECT_GE(highest - lowest, 10.0f) << "the mountain road climbs";
        } else {
            // Exact equality is meant: on the other tracks the nodes all share one height.
            EXPECT_EQ(highest - lowest, 0.0f);
        }
        for (std::size_t i = 0; i < built.spawns.size(); ++i) {
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(built.spawns[i].position, Vector3::down(), hit, 2.0f)) << "place " << i;
            EXPECT_GT(hit.distance, 0.3f) << "place " << i;
            EXPECT_LT(hit.distance, 0.7f) << "place " << i;
        }
        // Removed at once, before the next track is built in the same scene; otherwise the next
        // track's rays could hit this one's road and barriers.
        for (auto* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::DestroyImmediate(root);
        engine::Physics::SyncTransforms();
    }
}

// Nothing of Ski Zanthar's scenery sinks into its slope: the pines stand on it, the mountains
// rise from its top.
TEST_F(TrackBuilderTest, SkiZantharsSceneryStandsOnTheSlope) {
    const TrackSpec spec = content::tracks::SkiZantharSpec();
    engine::GameObject* root = engine::GameObject::Create("Ski");
    content::tracks::SkiZantharScenery(spec, root);
    int checked = 0, under = 0;
    for (auto* filter : root->GetComponentsInChildren<engine::MeshFilter>(true)) {
        if (filter->gameObject()->name() == "Snowfall") continue;   // in the air, round the camera
        const engine::Matrix4x4 world = engine::LocalToWorldMatrix(*filter->transform());
        for (const Vector3& v : filter->sharedMesh->vertices) {
            const Vector3 p = world.MultiplyPoint3x4(v);
            ++checked;
            // Adds one for a vertex more than 0.2 m under the ground at its own spot: with ground
            // at 5.0, a vertex at 4.9 passes and one at 4.7 counts.
            under += p.y < content::tracks::GroundHeight(spec, p.x, p.z) - 0.2f;
        }
    }
    EXPECT_GT(checked, 500);
    EXPECT_EQ(under, 0);
}

// A ray down the way a wheel looks: Ski Zanthar's verges are snow all round, its road the bare
// ground; the other tracks have no surface of their own anywhere.
TEST_F(TrackBuilderTest, OnlySkiZantharsVergesAreSnow) {
    for (const TrackSpec& spec : BuiltTracks()) {
        const content::tracks::BuiltTrack built = content::tracks::BuildTrack(spec);
        ASSERT_NE(built.line, nullptr) << spec.name;
        int verges = 0, snow = 0, bareRoad = 0;
        const auto& nodes = built.line->nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const RacingLineNode& n = nodes[i];
            const Vector3 right = n.rotation * Vector3::right();
            // Halfway between 1 m outside the road's edge and the right wall: with a half width of
            // 6 and the wall at 20, that is 13.5 from the node.
            const float verge = 0.5f * (spec.halfWidth + 1.0f + n.rightWallDistance);
            for (const Vector3 at : {n.position, n.position + right * verge}) {
                engine::RaycastHit hit;
                ASSERT_TRUE(engine::Physics::Raycast(at + Vector3(0.0f, 1.0f, 0.0f), Vector3::down(), hit, 2.0f)) << spec.name << " " << i;
                // Null when the collider has no material of its own, which is what the road must
                // show, so the name is read only after a null test.
                const engine::PhysicMaterial* material = hit.collider->sharedMaterial().get();
                const bool isSnow = material && material->name() == "Snow";
                // The loop's first spot is the node itself and its second the verge; comparing
                // with the node's position tells which one was hit.
                if (at == n.position) bareRoad += material == nullptr;
                else {
                    ++verges;
                    snow += isSnow;
                }
            }
        }
        EXPECT_EQ(bareRoad, static_cast<int>(nodes.size())) << spec.name;
        // Ski Zanthar needs snow at each verge spot; on the other tracks a single one fails.
        EXPECT_EQ(snow, spec.name == "SkiZantharDrift" ? verges : 0) << spec.name;
        for (auto* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) engine::DestroyImmediate(root);
        engine::Physics::SyncTransforms();
    }
}

} // namespace
