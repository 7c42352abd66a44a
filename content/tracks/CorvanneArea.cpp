/*
 * Describes a night-time town circuit and fills it with buildings and street lamps. The spec gives
 * the road's outline, wall distances and colours; the scenery function then adds blocks and lamps
 * to four shared batches, and builds each into one mesh once all its pieces are in. Drawn lamps
 * and windows are only geometry, so a few separate point lights are placed to light the road.
 */
#include "content/tracks/CatalogueTracks.h"
#include "content/tracks/MeshBatch.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace content::tracks {
namespace town {

const Color kBlocks[3] = {{0.30f, 0.30f, 0.36f, 1.0f}, {0.38f, 0.34f, 0.32f, 1.0f}, {0.26f, 0.30f, 0.30f, 1.0f}};
const Color kWindow{1.0f, 0.85f, 0.45f, 1.0f};
const Color kDark{0.12f, 0.13f, 0.18f, 1.0f};
const Color kPole{0.35f, 0.36f, 0.40f, 1.0f};
const Color kLamp{1.0f, 0.92f, 0.65f, 1.0f};

// A block of the town: lit windows on the face towards the road (+x or -x side).
void Block(MeshBatch& walls, MeshBatch& windows, Vector3 base, Vector3 size, float faceSide, int look) {
    walls.Box(base, Quaternion::identity(), size, kBlocks[look % 3]);
    // Puts the windows 5 cm in front of the wall so the two surfaces don't flicker through each
    // other. A block at x -24, 18 wide and facing +x, gets its windows at -14.95.
    const float x = base.x + faceSide * (size.x * 0.5f + 0.05f);
    // Rounding down keeps the windows within the wall: a height of 18 gives 5 floors, the top
    // panes ending at 17.1, and a length of 34 gives 8 columns.
    const int floors = static_cast<int>(size.y / 3.5f);
    const int columns = static_cast<int>(size.z / 4.0f);
    for (int f = 0; f < floors; ++f) {
        for (int k = 0; k < columns; ++k) {
            // A fixed pattern rather than a random one, so the town looks the same on each build.
            // One column in five is dark on a floor, and look shifts which: with look 0, the
            // ground floor's columns 0 and 5.
            if ((f * 7 + k * 3 + look) % 5 == 0) continue;   // a few rooms dark
            const float y = 1.5f + 3.5f * static_cast<float>(f), z = base.z - size.z * 0.5f + 1.2f + 4.0f * static_cast<float>(k);
            windows.Quad(Vector3(x, y, z), Vector3(x, y, z + 1.8f), Vector3(x, y + 1.6f, z + 1.8f), Vector3(x, y + 1.6f, z),
                         Vector3(faceSide, 0.0f, 0.0f), kWindow);
        }
    }
}

// Adds the post and its head only; what light falls on the road comes from PointLight.
void StreetLight(MeshBatch& poles, MeshBatch& lamps, Vector3 at) {
    poles.Prism(at, 0.15f, 0.12f, 7.0f, 4, kPole);
    lamps.Box(at + Vector3(0.0f, 7.0f, 0.0f), Quaternion::identity(), Vector3(0.8f, 0.3f, 0.8f), kLamp);
}

void PointLight(engine::GameObject* root, Vector3 at) {
    auto* g = engine::GameObject::Create("StreetLight");
    g->transform()->SetParent(root->transform(), false);
    g->transform()->SetPosition(at);
    auto* light = g->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = kLamp;
    light->intensity = 1.6f;
    light->range = 45.0f;
}

} // namespace town

TrackSpec CorvanneAreaSpec() {
    TrackSpec spec;
    spec.name = "Solvance";
    spec.halfWidth = 6.0f;
    // The hairpin's legs run at x 0 and 28, so walls 9 from each centre line leave 10 between
    // them.
    spec.wallDistance = 9.0f;
    spec.wallHeight = 1.0f;
    // One long straight up the west side, the hairpin at its top, back through the blocks.
    spec.centre = RoundedOutline({{0, -20, 20}, {0, 330, 14}, {28, 330, 14}, {28, 200, 18}, {120, 200, 20}, {120, -20, 20}},
                                 spec.nodeSpacing);
    TrackPalette& c = spec.palette;
    c.sky = {0.06f, 0.08f, 0.20f, 1.0f};
    c.ground = {0.10f, 0.10f, 0.12f, 1.0f};
    c.runOff = {0.42f, 0.42f, 0.44f, 1.0f};   // pavements
    c.asphalt = {0.20f, 0.20f, 0.23f, 1.0f};
    c.kerbA = {0.62f, 0.62f, 0.64f, 1.0f};
    c.kerbB = {0.50f, 0.50f, 0.52f, 1.0f};
    c.barrier = {0.30f, 0.30f, 0.34f, 1.0f};
    c.barrierTop = {0.80f, 0.75f, 0.30f, 1.0f};
    c.sun = {0.55f, 0.62f, 0.85f, 1.0f};
    c.sunAngles = {40.0f, 30.0f, 0.0f};
    c.sunIntensity = 0.35f;
    c.ambient = {0.16f, 0.17f, 0.24f, 1.0f};
    return spec;
}

// The positions below are written against the outline in CorvanneAreaSpec and are not derived from
// it, so moving the road means moving them too.
void CorvanneAreaScenery(const TrackSpec&, engine::GameObject* root) {
    MeshBatch walls, windows, poles, lamps;
    // Runs on through both loops, so neighbouring blocks differ in colour and in their dark
    // windows.
    int look = 0;
    for (int i = 0; i < 8; ++i) {   // west of the long straight, facing it
        // Blocks 34 long at steps of 42 leave gaps of 8 between them.
        const float z = -10.0f + 42.0f * static_cast<float>(i);
        town::Block(walls, windows, Vector3(-24.0f, 0.0f, z), Vector3(18.0f, 10.0f + 4.0f * static_cast<float>(i % 3), 34.0f), 1.0f, look++);
    }
    for (int i = 0; i < 4; ++i) {   // inside the loop, facing the back street
        const float z = 20.0f + 42.0f * static_cast<float>(i);
        town::Block(walls, windows, Vector3(85.0f, 0.0f, z), Vector3(36.0f, 14.0f + 3.0f * static_cast<float>(i % 2), 34.0f), 1.0f, look++);
        // Stands outside the loop across the back street, so its windows face -x.
        town::Block(walls, windows, Vector3(150.0f, 0.0f, z), Vector3(22.0f, 12.0f, 34.0f), -1.0f, look++);
    }
    // At 8.5 from the centre line the posts stand between the road's edge at 6 and the wall at 9;
    // the back street's, at 128.5, do the same from its centre at 120.
    for (int i = 0; i < 10; ++i) town::StreetLight(poles, lamps, Vector3(-8.5f, 0.0f, -10.0f + 34.0f * static_cast<float>(i)));
    for (int i = 0; i < 6; ++i) town::StreetLight(poles, lamps, Vector3(128.5f, 0.0f, -10.0f + 36.0f * static_cast<float>(i)));
    DrawnMesh(root, "Blocks", walls.Build(), true);
    DrawnMesh(root, "Poles", poles.Build(), true);
    DrawnMesh(root, "Windows", windows.Build(), false);
    DrawnMesh(root, "Lamps", lamps.Build(), false);
    // The lamps that light the road: round the start, the hairpin and the back street.
    town::PointLight(root, Vector3(-4.0f, 6.5f, 100.0f));
    // The lights hang at 6.5, just under the height of the lamp heads at 7.
    town::PointLight(root, Vector3(14.0f, 6.5f, 322.0f));
    town::PointLight(root, Vector3(124.0f, 6.5f, 90.0f));
}

} // namespace content::tracks
