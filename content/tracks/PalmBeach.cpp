/*
 * Describes a seaside track and dresses it. One function fills a TrackSpec with the outline,
 * widths and colours; the other gathers beach, sea, palms, painted bays, cones and buildings into
 * a single MeshBatch and draws them as one object under the given root. The scenery takes nothing
 * from the spec: its positions are fixed numbers, to be moved by hand when the outline or the wall
 * distance changes.
 */
#include "content/tracks/CatalogueTracks.h"
#include "content/tracks/MeshBatch.h"

#include "engine/GameObject.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace content::tracks {
namespace palm {

const Color kSand{0.86f, 0.76f, 0.55f, 1.0f};
const Color kSea{0.16f, 0.38f, 0.55f, 1.0f};
const Color kLot{0.40f, 0.39f, 0.40f, 1.0f};
const Color kPaint{0.92f, 0.92f, 0.86f, 1.0f};
const Color kCone{0.98f, 0.45f, 0.08f, 1.0f};
const Color kTrunk{0.45f, 0.32f, 0.20f, 1.0f};
const Color kLeaves{0.20f, 0.45f, 0.18f, 1.0f};
const Color kWalls[3] = {{0.93f, 0.85f, 0.72f, 1.0f}, {0.85f, 0.62f, 0.52f, 1.0f}, {0.75f, 0.82f, 0.85f, 1.0f}};

void Palm(MeshBatch& b, Vector3 at) {
    b.Prism(at, 0.35f, 0.22f, 7.0f, 5, kTrunk);
    // The crown starts at 6.4 m, below the trunk's 7 m top, and so covers the open end that Prism
    // leaves.
    b.Prism(at + Vector3(0.0f, 6.4f, 0.0f), 3.2f, 0.3f, 1.4f, 6, kLeaves);
}

} // namespace palm

TrackSpec PalmBeachSpec() {
    TrackSpec spec;
    spec.name = "ParkingDrift";
    spec.halfWidth = 8.0f;
    spec.wallDistance = 12.0f;
    spec.wallHeight = 0.8f;
    spec.centre = RoundedOutline({{0, -20, 25}, {0, 160, 25}, {70, 200, 20}, {140, 160, 25}, {140, -20, 25}}, spec.nodeSpacing);
    TrackPalette& c = spec.palette;
    c.sky = {0.95f, 0.62f, 0.42f, 1.0f};
    c.ground = palm::kLot;
    c.runOff = {0.40f, 0.38f, 0.37f, 1.0f};
    c.asphalt = {0.22f, 0.21f, 0.23f, 1.0f};
    c.barrier = {0.85f, 0.83f, 0.78f, 1.0f};
    c.barrierTop = {0.95f, 0.80f, 0.20f, 1.0f};
    c.sun = {1.0f, 0.70f, 0.45f, 1.0f};
    c.sunAngles = {35.0f, -60.0f, 0.0f};
    c.sunIntensity = 1.2f;
    c.ambient = {0.55f, 0.45f, 0.45f, 1.0f};
    return spec;
}

void PalmBeachScenery(const TrackSpec&, engine::GameObject* root) {
    MeshBatch b;
    const Vector3 up = Vector3::up();
    // The beach and the sea to the west, the promenade's palms along the back straight.
    b.Quad(Vector3(-32, 0.014f, -400), Vector3(-32, 0.014f, 400), Vector3(-90, 0.014f, 400), Vector3(-90, 0.014f, -400), up, palm::kSand);
    // Sea and sand meet at x -90. These flat layers lie between TrackBuilder's run-off at 0.012
    // and its road at 0.02, so they share a plane with neither.
    b.Quad(Vector3(-90, 0.016f, -900), Vector3(-90, 0.016f, 900), Vector3(-900, 0.016f, 900), Vector3(-900, 0.016f, -900), up, palm::kSea);
    // The row runs from z -40 to 168, between the barrier at x -12 and the sand's edge at x -32.
    for (int i = 0; i < 9; ++i) palm::Palm(b, Vector3(-20.0f, 0.0f, -40.0f + 26.0f * static_cast<float>(i)));
    // The lot inside the loop: painted bays and rows of cones to drift through.
    for (int row = 0; row < 2; ++row) {
        const float z = 30.0f + 80.0f * static_cast<float>(row);
        for (int bay = 0; bay <= 12; ++bay) {
            // Thirteen lines from x 25 to 115 bound twelve bays.
            const float x = 25.0f + 7.5f * static_cast<float>(bay);
            b.Quad(Vector3(x - 0.1f, 0.015f, z), Vector3(x - 0.1f, 0.015f, z + 5.5f), Vector3(x + 0.1f, 0.015f, z + 5.5f),
                   Vector3(x + 0.1f, 0.015f, z), up, palm::kPaint);
        }
    }
    for (int k = 0; k < 10; ++k) {
        b.Prism(Vector3(30.0f + 9.0f * static_cast<float>(k), 0.0f, 70.0f), 0.3f, 0.03f, 0.7f, 4, palm::kCone);
        // Half a gap further along than the first row, so the cones stand staggered.
        b.Prism(Vector3(34.5f + 9.0f * static_cast<float>(k), 0.0f, 80.0f), 0.3f, 0.03f, 0.7f, 4, palm::kCone);
    }
    // Low buildings behind the far side.
    for (int i = 0; i < 6; ++i) {
        const float z = -30.0f + 40.0f * static_cast<float>(i);
        // Heights go 6, 8, 10 m and repeat; walls 28 m long every 40 m leave gaps of 12 m.
        b.Box(Vector3(185.0f, 0.0f, z), Quaternion::identity(), Vector3(20.0f, 6.0f + 2.0f * static_cast<float>(i % 3), 28.0f),
              palm::kWalls[i % 3]);
    }
    DrawnMesh(root, "Scenery", b.Build(), true);
}

} // namespace content::tracks
