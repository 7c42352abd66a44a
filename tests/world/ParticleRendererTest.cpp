/*
 * Calls a particle renderer's Draw by hand and compares the mesh it leaves with corners, texture
 * coordinates and logs worked out on paper. The fixture's Draw replaces the emitter's particles,
 * sets the mode and returns the mesh's vertices, four per particle, in camera space. That result
 * is a reference into the renderer's own mesh, so it has to be checked before the next Draw.
 * Renderer settings also last from one Draw to the next within a test, which is why some tests put
 * them back halfway.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"
#include "world/ParticleTestKit.h"

using engine::Vector2;
using engine::Vector3;
using Halvori4::ParticleEmitter;
using Halvori4::ParticleRenderer;
using Halvori4::ParticleRenderMode;
using Particle = ParticleEmitter::Particle;

namespace {

constexpr float kHalfPi = 1.57079632679f;

// A camera at the origin looking along +z (camera space: x right, y up, z = -world z) and
// a world-space emitter whose renderer is started; particles are set by hand.
class ParticleRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The height of 720 goes into the size limit that ScreenRelativeSizeLimit computes.
        engine::Screen::SetSize(1280, 720);
        auto* camObject = engine::GameObject::Create("Cam");
        camera = camObject->AddComponent<engine::Camera>();
        emitter = MakeEmitter("Particles", Vector3::zero(), false, true);
        emitter->useWorldSpace = true;
        renderer = emitter->GetComponent<ParticleRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive")));
        // Keeps the size limit out of the way: at depth 10 a pixel is about 0.016 units, so 1000
        // of them allow 16 units, far above the size 2 drawn there.
        renderer->maxParticleSize = 1000.0f;
        RunFrames(1);
    }
    const std::vector<Vector3>& Draw(std::vector<Particle> particles, ParticleRenderMode mode) {
        emitter->particles = std::move(particles);
        renderer->stretchParticles = mode;
        renderer->Draw(*camera);
        return renderer->mesh->vertices;
    }
    // Expects four entries in expected. A failed ASSERT leaves only this helper, not the test that
    // called it; it protects the indexing below from a mesh that is too short.
    static void ExpectCorners(const std::vector<Vector3>& v, std::size_t particle, std::vector<Vector3> expected) {
        ASSERT_GE(v.size(), particle * 4 + 4);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LT((v[particle * 4 + i] - expected[i]).magnitude(), 1e-4f)
                << "corner " << i << ": " << v[particle * 4 + i].x << ", " << v[particle * 4 + i].y << ", "
                << v[particle * 4 + i].z;
    }
    engine::Camera* camera = nullptr;
    ParticleEmitter* emitter = nullptr;
    ParticleRenderer* renderer = nullptr;
};

// The default size 2 puts the sides of a quad one unit from its centre, which keeps the expected
// corners whole numbers.
Particle At(Vector3 position, float size = 2.0f, float rotation = 0.0f, Vector3 velocity = Vector3::zero()) {
    Particle p = MakeParticle(position, size);
    p.rotation = rotation;
    p.velocity = velocity;
    return p;
}

TEST_F(ParticleRendererTest, FrameSheets) {
    // Four columns by two rows, run through once in a particle's life.
    renderer->uVAnimation = {4, 2, 1.0f};
    renderer->GenerateUVFrames();
    ASSERT_EQ(renderer->numUVFrames, 8);
    // Frames count from the top row while v grows upwards, so frame 0 has y = 0.5. Frame 5 is
    // column 1 of the second row, hence (0.25, 0).
    EXPECT_EQ(renderer->uVFrames[0], engine::Rect(0, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(renderer->uVFrames[5], engine::Rect(0.25f, 0, 0.25f, 0.5f));

    // Half its life gone: frame 4 with one cycle, frame 0 again with two.
    struct Case {
        float cycles, energy, startEnergy;
        Vector2 firstCorner;     // (x, y + height) of the frame shown
    };
    // The expected frame is age x cycles x 8, cut to a whole number, modulo 8, with age = 1 -
    // energy / startEnergy. With energy 1 of 10 that is 0.9 x 8 = 7.2, so frame 7: column 3 of the
    // lower row, whose upper left corner is (0.75, 0.5).
    const Case cases[] = {
        {1.0f, 5.0f, 10.0f, {0.0f, 0.5f}},      // frame 4
        {2.0f, 5.0f, 10.0f, {0.0f, 1.0f}},      // frame 0
        {1.0f, 10.0f, 10.0f, {0.0f, 1.0f}},     // newborn: frame 0
        {1.0f, 1.0f, 10.0f, {0.75f, 0.5f}},     // 90 % gone: frame 7
        {1.0f, -1.0f, 10.0f, {0.0f, 1.0f}},     // past its life: age 1, frame 8 mod 8
        {1.0f, 0.0f, 0.0f, {0.0f, 1.0f}},       // 0 / 0: frame 0
    };
    for (const Case& c : cases) {
        renderer->uVAnimation.cycles = c.cycles;
        Draw({MakeParticle(Vector3(0, 0, 10), 1.0f, c.energy, c.startEnergy)}, ParticleRenderMode::Billboard);
        ASSERT_EQ(renderer->mesh->uv.size(), 4u);
        EXPECT_EQ(renderer->mesh->uv[0], c.firstCorner) << c.cycles << " " << c.energy;
    }

    renderer->uVAnimation = {1, 1, 1.0f};
    renderer->GenerateUVFrames();
    // A sheet of one tile keeps no frame list; the quad then takes the whole texture, starting at
    // its upper left corner.
    EXPECT_EQ(renderer->numUVFrames, 0);
    EXPECT_TRUE(renderer->uVFrames.empty());
    Draw({At(Vector3(0, 0, 10))}, ParticleRenderMode::Billboard);
    EXPECT_EQ(renderer->mesh->uv, (std::vector<Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));

    renderer->uVAnimation = {0, -3, 1.0f};
    renderer->GenerateUVFrames();
    // Tile counts below 1 are raised to 1, and the corrected values are written back into the
    // setting itself.
    EXPECT_EQ(renderer->uVAnimation.xTile, 1);
    EXPECT_EQ(renderer->uVAnimation.yTile, 1);
}

TEST_F(ParticleRendererTest, CornersOfEveryMode) {
    // These two scales shape the stretched modes; the other cases expect the same corners as
    // without them.
    renderer->velocityScale = 1.0f;
    renderer->lengthScale = 1.5f;
    const Vector3 P(1, 2, 10);     // camera space (1, 2, -10)
    struct Case {
        const char* name;
        ParticleRenderMode mode;
        Particle particle;
        std::vector<Vector3> corners;
    };
    // A plain billboard starts at its upper left corner and runs clockwise, and a quarter turn
    // moves the start to the upper right. A stretched quad has its head at the particle's centre
    // and its tail at velocity x factor: 3 x 2 = 6 gives x from 1 to 7, and 4 x 2.5 = 10 the other
    // way gives 1 to -9. A turned horizontal quad is a diamond with corners one unit from the
    // centre, where the unturned square has them at the square root of 2.
    const Case cases[] = {
        {"billboard", ParticleRenderMode::Billboard, At(P), {{0, 3, -10}, {2, 3, -10}, {2, 1, -10}, {0, 1, -10}}},
        {"sorted billboard", ParticleRenderMode::SortedBillboard, At(P),
         {{0, 3, -10}, {2, 3, -10}, {2, 1, -10}, {0, 1, -10}}},
        {"billboard turned a quarter", ParticleRenderMode::Billboard, At(P, 2, kHalfPi),
         {{2, 3, -10}, {2, 1, -10}, {0, 1, -10}, {0, 3, -10}}},
        // Factor 1 + 2 x 1.5 / 3 = 2: the tail is 6 ahead.
        {"stretch 2D", ParticleRenderMode::Stretch2D, At(P, 2, 0, {3, 0, 0}),
         {{1, 3, -10}, {7, 3, -10}, {7, 1, -10}, {1, 1, -10}}},
        // Factor 1 + 2 x 1.5 / sqrt(4) = 2.5: the tail is 10 behind.
        {"stretch", ParticleRenderMode::Stretch, At(P, 2, 0, {4, 0, 0}),
         {{1, 1, -10}, {-9, 1, -10}, {-9, 3, -10}, {1, 3, -10}}},
        {"horizontal", ParticleRenderMode::HorizontalBillboard, At(P),
         {{0, 2, -11}, {2, 2, -11}, {2, 2, -9}, {0, 2, -9}}},
        {"horizontal turned a quarter", ParticleRenderMode::HorizontalBillboard, At(P, 2, kHalfPi),
         {{1, 2, -11}, {0, 2, -10}, {1, 2, -9}, {2, 2, -10}}},
        {"vertical", ParticleRenderMode::VerticalBillboard, At(P),
         {{0, 3, -10}, {2, 3, -10}, {2, 1, -10}, {0, 1, -10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = Draw({c.particle}, c.mode);
        ASSERT_EQ(v.size(), 4u);
        ExpectCorners(v, 0, c.corners);
        EXPECT_EQ(renderer->mesh->normals[0], Vector3(0, 0, 1));
        // Both triangles share the diagonal from corner 0 to corner 2, so the order of the corners
        // decides the winding as well.
        EXPECT_EQ(renderer->mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(renderer->mesh->colors[3], c.particle.color);
    }
}

TEST_F(ParticleRendererTest, ScreenRelativeSizeLimit) {
    // One pixel at depth 10 of a 720-pixel-high 60-degree view is 20 tan 30 / 720 wide; the
    // limit is maxParticleSize of those (the viewport's width 1 taken as pixels).
    const float pixel = 20.0f * std::tan(30.0f * engine::Mathf::Deg2Rad) / 720.0f;
    renderer->maxParticleSize = 0.5f;
    // The particle asks for size 2 but gets half a pixel: 0.5 x 0.0160 = 0.0080 units across, so h
    // is about 0.0040.
    const float h = 0.5f * pixel * 0.5f;
    ExpectCorners(Draw({At(Vector3(0, 0, 10))}, ParticleRenderMode::Billboard), 0,
                  {{-h, h, -10}, {h, h, -10}, {h, -h, -10}, {-h, -h, -10}});
    // Horizontal quads take the limit at the depth 0.7 x size nearer.
    const float hh = 0.5f * (20.0f + 2.0f * 0.70710677f * 2.0f) / 20.0f * pixel * 0.5f;
    // The factor is (20 + 2.83) / 20, about 1.14, which makes hh about 0.0046. The gap to h is
    // wide enough for the 1e-4 tolerance to tell them apart.
    ExpectCorners(Draw({At(Vector3(0, 0, 10))}, ParticleRenderMode::HorizontalBillboard), 0,
                  {{-hh, 0, -10 - hh}, {hh, 0, -10 - hh}, {hh, 0, -10 + hh}, {-hh, 0, -10 + hh}});
    // Orthographic: the same limit at every depth.
    camera->orthographic = true;
    camera->orthographicSize = 9.0f;
    // orthographicSize 9 shows 18 units over 720 pixels, 0.025 each, so half a pixel is 0.0125 and
    // ho 0.00625. Depth does not enter.
    const float orthoPixel = 18.0f / 720.0f;
    for (float depth : {5.0f, 50.0f}) {
        const float ho = 0.5f * orthoPixel * 0.5f;
        ExpectCorners(Draw({At(Vector3(0, 0, depth))}, ParticleRenderMode::Billboard), 0,
                      {{-ho, ho, -depth}, {ho, ho, -depth}, {ho, -ho, -depth}, {-ho, -ho, -depth}});
    }
}

TEST_F(ParticleRendererTest, StretchAtTheScaledCameraVelocityCollapsesToItsHead) {
    camera->transform()->SetPosition(Vector3(1, 0, 0));
    // One unit in a frame of 0.25 seconds makes the camera's velocity 4.
    RunFrames(1, 0.25);
    EXPECT_EQ(camera->velocity(), Vector3(4, 0, 0));
    renderer->cameraVelocityScale = 0.25f;
    renderer->velocityScale = 1.0f;
    renderer->lengthScale = 1.0f;
    // The scaled camera velocity, 4 x 0.25 = 1, cancels the particle's own 1. With no motion left
    // there is neither a length nor a direction to widen across, and the corners must come out as
    // the head and not as NaN.
    const auto& v = Draw({At(Vector3(1, 2, 10), 2, 0, {1, 0, 0})}, ParticleRenderMode::Stretch);
    // The camera stands at x = 1, so the particle at x = 1 has camera-space x = 0.
    const Vector3 head(0, 2, -10);
    ExpectCorners(v, 0, {head, head, head, head});
    // Standing still the camera has no velocity.
    RunFrames(1, 0.25);
    EXPECT_EQ(camera->velocity(), Vector3::zero());
    // A frame of zero length must give zero velocity, not a division by zero.
    RunFrames(1, 0.0);
    EXPECT_EQ(camera->velocity(), Vector3::zero());
}

TEST_F(ParticleRendererTest, ASwitchedWorkingModeStaysForTheRestOfTheDraw) {
    const Vector3 Q(5, 0, 10);     // camera space (5, 0, -10)
    // The first particle is turned and the second is not, so whatever the first one switches shows
    // in the second. A billboard's second quad is unaffected.
    const auto& billboard = Draw({At(Vector3(1, 2, 10), 2, kHalfPi), At(Q)}, ParticleRenderMode::Billboard);
    ExpectCorners(billboard, 1, {{4, 1, -10}, {6, 1, -10}, {6, -1, -10}, {4, -1, -10}});
    const auto& horizontal =
        Draw({At(Vector3(1, 2, 10), 2, kHalfPi), At(Q)}, ParticleRenderMode::HorizontalBillboard);
    // Drawn alone, an unturned horizontal particle is a square. After a turned one it goes through
    // the turned corners with angle 0, starting at +x, so the order of particles matters in this
    // mode.
    ExpectCorners(horizontal, 1, {{6, 0, -10}, {5, 0, -11}, {4, 0, -10}, {5, 0, -9}});   // a diamond
}

TEST_F(ParticleRendererTest, SortedBillboardLeavesTheStoreSortedFarthestFirst) {
    // The key is the camera-space depth, -z here: keys 3, 1, 2.
    Draw({At(Vector3(0, 0, -3), 1), At(Vector3(0, 0, -1), 2), At(Vector3(0, 0, -2), 3)},
         ParticleRenderMode::SortedBillboard);
    // s_Dist holds the keys in their sorted order after the draw. Points in front of the camera
    // have negative camera-space z, so ascending keys put the farthest first.
    EXPECT_EQ(renderer->s_Dist, (std::vector<float>{1, 2, 3}));
    // The sizes serve as labels: 1, 2 and 3 were given keys 3, 1 and 2, so ascending keys leave 2,
    // 3, 1.
    std::vector<float> sizes;
    for (auto& p : emitter->particles) sizes.push_back(p.size);
    EXPECT_EQ(sizes, (std::vector<float>{2, 3, 1}));
    // Already sorted: left alone; the plain billboard never sorts.
    Draw({At(Vector3(0, 0, -1), 1), At(Vector3(0, 0, -3), 2)}, ParticleRenderMode::Billboard);
    EXPECT_EQ(emitter->particles[0].size, 1.0f);
}

TEST_F(ParticleRendererTest, BadContentIsLoggedAndDrawsNothing) {
    DebugLogCapture debug;
    // With half the life gone, -1 cycles ask for frame 0.5 x -1 x 8 = -4, which is not on the
    // sheet.
    renderer->uVAnimation = {4, 2, -1.0f};
    renderer->GenerateUVFrames();
    Draw({MakeParticle(Vector3(0, 0, 10), 1.0f, 5.0f, 10.0f)}, ParticleRenderMode::Billboard);
    EXPECT_EQ(debug.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(debug.Contains("outside the sheet"));

    // Back to one tile, so that the missing material is the only thing wrong in the next draw.
    renderer->uVAnimation = {1, 1, 1.0f};
    renderer->GenerateUVFrames();
    renderer->sharedMaterials.clear();
    Draw({At(Vector3(0, 0, 10))}, ParticleRenderMode::Billboard);
    EXPECT_EQ(debug.CountContaining("no material"), 1);

    // An unknown mode number gives empty quads; an empty store nothing at all.
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive")));
    // The particle still gets its four vertices, all at zero.
    const auto& v = Draw({At(Vector3(0, 0, 10))}, static_cast<ParticleRenderMode>(77));
    ExpectCorners(v, 0, {{}, {}, {}, {}});
    Draw({}, ParticleRenderMode::Billboard);
    // Counted since debug was made, so the exception from the bad sheet is one of the two.
    EXPECT_EQ(debug.Count(engine::LogType::Exception), 2);
}

TEST_F(ParticleRendererTest, MaterialIsTheSharedOne) {
    auto shared = renderer->sharedMaterial();
    // Reading material() makes no copy for this renderer, so a change made through it reaches
    // every user of the shared material.
    EXPECT_EQ(renderer->material(), shared);
    auto other = std::make_shared<engine::Material>(engine::Shader::Find("Particles/Alpha Blended"));
    // With no slot left, SetMaterial has to add one before it can store the material.
    renderer->sharedMaterials.clear();
    renderer->SetMaterial(other);
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_EQ(renderer->material(), other);
}

TEST_F(ParticleRendererTest, SmallHelpers) {
    // Zero gives zero instead of infinity, which lets a zero vector pass through NormalizeFast
    // unchanged.
    EXPECT_EQ(ParticleRenderer::FastInvSqrt(0.0f), 0.0f);
    EXPECT_EQ(ParticleRenderer::FastInvSqrt(4.0f), 0.5f);
    EXPECT_EQ(ParticleRenderer::NormalizeFast(Vector2(0, 0)), Vector2(0, 0));
    EXPECT_NEAR(ParticleRenderer::NormalizeFast(Vector2(3, 4)).x, 0.6f, 1e-6f);
    EXPECT_NEAR(ParticleRenderer::NormalizeFast(Vector2(3, 4)).y, 0.8f, 1e-6f);
    const Vector2 e = ParticleRenderer::Calculate2DLineExtrusion(Vector3(1, 2, -10), Vector3(10, 0, 0), 2.0f);
    // The result is perpendicular to the direction and as long as the last argument; the
    // direction's own length of 10 does not scale it.
    EXPECT_EQ(e, Vector2(0, -2));
    // Local-space emitters are bounded in world space.
    emitter->useWorldSpace = false;
    emitter->transform()->SetPosition(Vector3(10, 0, 0));
    // Filled in by hand because no frame runs after the switch to local space.
    emitter->privateInfo.useWorldSpace = false;
    // Bounds takes a full size, so 2 becomes extents of 1; the centre 1 is moved by the emitter's
    // 10 to 11.
    emitter->privateInfo.aabb = engine::Bounds(Vector3(1, 0, 0), Vector3(2, 2, 2));
    EXPECT_EQ(renderer->bounds().center, Vector3(11, 0, 0));
    EXPECT_EQ(renderer->bounds().extents, Vector3(1, 1, 1));
}

} // namespace
