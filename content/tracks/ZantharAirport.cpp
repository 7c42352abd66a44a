#include "content/tracks/CatalogueTracks.h"
#include "content/tracks/MeshBatch.h"

#include "engine/GameObject.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace content::tracks {
namespace airport {

const Color kApron{0.55f, 0.56f, 0.55f, 1.0f};
const Color kPaint{0.95f, 0.95f, 0.92f, 1.0f};
const Color kEdge{0.95f, 0.85f, 0.30f, 1.0f};
const Color kTerminal{0.78f, 0.80f, 0.84f, 1.0f};
const Color kGlass{0.35f, 0.50f, 0.62f, 1.0f};
const Color kHangar{0.60f, 0.64f, 0.62f, 1.0f};
const Color kTower{0.85f, 0.85f, 0.82f, 1.0f};

// The first stretch of the start straight kept free of objects on both sides.
constexpr float kClearFrom = 60.0f, kClearLength = 300.0f;

} // namespace airport

TrackSpec ZantharAirportSpec() {
    TrackSpec spec;
    spec.name = "AirportDrift";
    spec.halfWidth = 10.0f;
    spec.wallDistance = 26.0f;   // the road's edge, then 16 m of open apron to the barrier
    spec.wallHeight = 1.0f;
    spec.centre = RoundedOutline({{0, -300, 45}, {0, 420, 45}, {110, 420, 35}, {110, 150, 30}, {200, 100, 30}, {200, -300, 45}},
                                 spec.nodeSpacing);
    TrackPalette& c = spec.palette;
    c.sky = {0.55f, 0.75f, 0.95f, 1.0f};
    c.ground = {0.42f, 0.55f, 0.30f, 1.0f};
    c.runOff = airport::kApron;
    c.asphalt = {0.20f, 0.20f, 0.22f, 1.0f};
    c.kerbA = {0.95f, 0.85f, 0.30f, 1.0f};
    c.kerbB = {0.20f, 0.20f, 0.22f, 1.0f};
    c.barrier = {0.85f, 0.20f, 0.15f, 1.0f};
    c.barrierTop = {0.95f, 0.95f, 0.95f, 1.0f};
    return spec;
}

void ZantharAirportScenery(const TrackSpec& spec, engine::GameObject* root) {
    MeshBatch b, lights;
    const Vector3 up = Vector3::up();
    // Runway markings on the road: the centre dashes, outside the kept strip only the road itself.
    for (float z = -250.0f; z < 380.0f; z += 30.0f)
        b.Quad(Vector3(-0.4f, 0.045f, z), Vector3(-0.4f, 0.045f, z + 15.0f), Vector3(0.4f, 0.045f, z + 15.0f), Vector3(0.4f, 0.045f, z), up,
               airport::kPaint);
    // Edge lights along the runway, clear of the start straight's strip.
    const float edge = spec.halfWidth + 1.0f;
    for (float z = -260.0f; z < 380.0f; z += 25.0f) {
        if (z >= airport::kClearFrom && z <= airport::kClearFrom + airport::kClearLength) continue;
        for (float side : {-1.0f, 1.0f}) lights.Box(Vector3(side * edge, 0.0f, z), Quaternion::identity(), Vector3(0.4f, 0.4f, 0.4f), airport::kEdge);
    }
    // The terminal, hangars and the control tower west of the runway, beyond the strip.
    b.Box(Vector3(-90.0f, 0.0f, 80.0f), Quaternion::identity(), Vector3(40.0f, 14.0f, 180.0f), airport::kTerminal);
    b.Box(Vector3(-69.5f, 3.0f, 80.0f), Quaternion::identity(), Vector3(1.2f, 8.0f, 170.0f), airport::kGlass);
    for (int i = 0; i < 3; ++i)
        b.Box(Vector3(-85.0f, 0.0f, -120.0f - 60.0f * static_cast<float>(i)), Quaternion::identity(), Vector3(45.0f, 16.0f, 44.0f),
              airport::kHangar);
    b.Prism(Vector3(-70.0f, 0.0f, 220.0f), 3.5f, 3.0f, 32.0f, 8, airport::kTower);
    b.Prism(Vector3(-70.0f, 32.0f, 220.0f), 6.0f, 7.0f, 5.0f, 8, airport::kGlass);
    b.Prism(Vector3(-70.0f, 37.0f, 220.0f), 7.0f, 0.5f, 2.0f, 8, airport::kTower);
    DrawnMesh(root, "Airport", b.Build(), true);
    DrawnMesh(root, "EdgeLights", lights.Build(), false);
}

} // namespace content::tracks
