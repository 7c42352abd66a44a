#include "content/tracks/CatalogueTracks.h"
#include "content/tracks/MeshBatch.h"
#include "content/tracks/Snowfall.h"

#include "engine/GameObject.h"

using engine::Color;
using engine::Vector3;

namespace content::tracks {
namespace ski {

const Color kSnow{0.92f, 0.94f, 0.98f, 1.0f};
const Color kTrunk{0.35f, 0.25f, 0.18f, 1.0f};
const Color kPine{0.12f, 0.30f, 0.20f, 1.0f};
const Color kRock{0.50f, 0.52f, 0.58f, 1.0f};

void Pine(MeshBatch& b, Vector3 at, float height) {
    b.Prism(at, 0.3f, 0.25f, height * 0.25f, 4, kTrunk);
    b.Prism(at + Vector3(0.0f, height * 0.2f, 0.0f), height * 0.28f, 0.0f, height * 0.8f, 6, kPine);
}

} // namespace ski

TrackSpec SkiZantharSpec() {
    TrackSpec spec;
    spec.name = "SkiZantharDrift";
    spec.halfWidth = 6.0f;
    spec.wallDistance = 9.5f;    // snow banks
    spec.wallHeight = 1.2f;
    spec.vergeSurface = "Snow";   // packed snow: the tyres keep 0.6 of their grip
    spec.vergeFriction = 0.2f;
    // From the grid on the level foot up the slope, three hairpins on the terraces, and down again.
    spec.centre = RoundedOutline({{102, -20, 18}, {0, -20, 18}, {0, 240, 16}, {34, 240, 16}, {34, 120, 16}, {68, 120, 16},
                                  {68, 240, 16}, {102, 240, 16}},
                                 spec.nodeSpacing);
    // The foot, a climb to the middle hairpin's terrace, a second climb to the top hairpins'.
    spec.slope = {{10, 0}, {100, 6}, {150, 6}, {218, 11}};
    TrackPalette& c = spec.palette;
    c.sky = {0.72f, 0.80f, 0.90f, 1.0f};
    c.ground = ski::kSnow;
    c.runOff = {0.82f, 0.85f, 0.90f, 1.0f};   // packed snow verges
    c.asphalt = {0.30f, 0.31f, 0.34f, 1.0f};
    c.kerbA = {0.85f, 0.15f, 0.12f, 1.0f};
    c.kerbB = {0.95f, 0.95f, 0.95f, 1.0f};
    c.barrier = {0.97f, 0.98f, 1.0f, 1.0f};
    c.barrierTop = {1.0f, 1.0f, 1.0f, 1.0f};
    c.sun = {0.90f, 0.95f, 1.0f, 1.0f};
    c.sunAngles = {40.0f, 20.0f, 0.0f};
    c.ambient = {0.55f, 0.60f, 0.70f, 1.0f};
    return spec;
}

void SkiZantharScenery(const TrackSpec& spec, engine::GameObject* root) {
    MeshBatch b;
    const auto ground = [&](float x, float z, float lift = 0.0f) { return OnGround(spec, Vector3(x, 0.0f, z), lift); };
    // Pines between the hairpins' banks and round the slope, standing on it.
    for (int i = 0; i < 7; ++i) {
        const float z = 10.0f + 30.0f * static_cast<float>(i);
        ski::Pine(b, ground(17.0f, z - 60.0f * static_cast<float>(i > 3)), 8.0f + static_cast<float>(i % 3));
        ski::Pine(b, ground(-18.0f, z), 9.0f + static_cast<float>(i % 2));
        ski::Pine(b, ground(120.0f, z), 8.5f + static_cast<float>(i % 3));
    }
    for (int i = 0; i < 4; ++i) ski::Pine(b, ground(51.0f, 20.0f + 25.0f * static_cast<float>(i)), 9.0f);
    // Mountains behind, rising from the top of the slope.
    b.Prism(ground(60.0f, 520.0f), 180.0f, 0.0f, 160.0f, 7, ski::kRock);
    b.Prism(ground(-220.0f, 420.0f), 140.0f, 0.0f, 120.0f, 6, ski::kRock);
    b.Prism(ground(60.0f, 520.0f, 110.0f), 55.0f, 0.0f, 50.0f, 7, ski::kSnow);
    DrawnMesh(root, "Slope", b.Build(), true);
    AddSnowfall(root);
}

} // namespace content::tracks
