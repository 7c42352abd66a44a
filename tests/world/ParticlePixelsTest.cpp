/*
 * Draws particles through the frame loop into render textures and reads the pixels back, to check
 * where the lit square lands, how it mixes with an opaque box and what each camera sees. SetUp
 * builds one emitter and renderer with a white additive material; a test then makes its cameras,
 * emits a particle, runs frames and compares exact colours. The emitter's particles outlive a
 * frame, so a test that emits again clears the store first. Targets are locals whose address the
 * camera gets, so frames may only run while they are in scope.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"
#include "world/ParticleTestKit.h"

using engine::Color32;
using engine::Vector3;
using Halvori4::ParticleEmitter;
using Halvori4::ParticleRenderer;

namespace {

// Orthographic cameras with one world unit per pixel; a white additive particle of 8 units
// drawn through the frame loop.
class ParticlePixelsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DrawEveryFrame();
        emitter = MakeEmitter("Particles", Vector3::zero(), false, true);
        emitter->useWorldSpace = true;
        renderer = emitter->GetComponent<ParticleRenderer>();
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive"));
        material->SetMainTexture(engine::Texture2D::whiteTexture());
        renderer->SetSharedMaterial(material);
        // The limit counts in pixels, so 100 lets the 8-pixel particle through at its full size.
        renderer->maxParticleSize = 100.0f;
        RunFrames(1);
    }
    // orthographicSize is half the visible height: 16 shows 32 units, which on a viewport 32
    // pixels high is one unit per pixel.
    engine::Camera* MakeCamera(engine::RenderTexture& target, Vector3 at, float orthographicSize) {
        auto* go = engine::GameObject::Create("Cam");
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = orthographicSize;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Color::black();
        cam->targetTexture = &target;
        return cam;
    }
    // Zero velocity keeps the particle at the given point however many frames the test runs.
    void Particle(Vector3 at, engine::Color color = engine::Color(1, 1, 1, 1), float size = 8.0f) {
        emitter->Emit(at, Vector3::zero(), size, 10.0f, color, 0.0f, 0.0f);
    }
    static Color32 At(const engine::Texture& t, int x, int y) {
        return t.pixels()[static_cast<std::size_t>(y) * t.width() + x];
    }
    // The square of lit pixels (x0, y0) to (x1, y1), inclusive; -1 when none.
    static std::array<int, 4> LitBox(const engine::Texture& t, Color32 lit) {
        // -1 also means "nothing found yet": the two minimum sides must test for it, while the
        // maximum sides need no test because any coordinate is above -1.
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (At(t, x, y) == lit) {
                    if (box[0] < 0 || x < box[0]) box[0] = x;
                    if (box[1] < 0 || y < box[1]) box[1] = y;
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
        return box;
    }
    ParticleEmitter* emitter = nullptr;
    ParticleRenderer* renderer = nullptr;
};

TEST_F(ParticlePixelsTest, LightsItsSquareOnlyInsideTheCamerasRectangle) {
    for (bool withEffect : {false, true}) {
        SCOPED_TRACE(withEffect ? "with an image effect" : "straight");
        engine::RenderTexture target(64, 32, 24);
        // Blue marks what the camera never touched, as opposed to the black of its own clear.
        for (auto& p : target.mutablePixels()) p = Color32(0, 0, 255, 255);
        engine::Camera* cam = MakeCamera(target, Vector3(0, 0, -10), 16.0f);
        // The right half covers x 32 to 63, 32 pixels wide and high, so the scale stays one unit
        // per pixel and the centre is 32 + 16 = 48.
        cam->rect = engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
        if (withEffect) cam->gameObject()->AddComponent<engine::ImageEffect>();
        // Without this the first pass's particle would still be in the store during the second.
        emitter->particles.clear();
        Particle(Vector3(0, 0, 5));
        RunFrames(1);
        // Centre of the right half (48, 16), 8 pixels across.
        EXPECT_EQ(LitBox(target, Color32(255, 255, 255, 255)), (std::array<int, 4>{44, 12, 51, 19}));
        EXPECT_EQ(At(target, 40, 16), Color32(0, 0, 0, 255));     // cleared, unlit
        EXPECT_EQ(At(target, 20, 16), Color32(0, 0, 255, 255));   // the left half is not the camera's
        // Destroyed at once because its target ends with this pass of the loop; a later frame
        // would draw into a dead texture.
        engine::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(ParticlePixelsTest, DepthAgainstAnOpaqueBox) {
    engine::RenderTexture target(32, 32, 24);
    MakeCamera(target, Vector3(0, 0, -10), 16.0f);
    auto* box = engine::GameObject::Create("Box");
    box->transform()->SetLocalScale(Vector3(20, 20, 1));
    box->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    auto grey = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    grey->SetColor(engine::Color(0.25f, 0.25f, 0.25f, 1.0f));
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(grey);

    Particle(Vector3(0, 0, 5), engine::Color(0.4f, 0.4f, 0.4f, 1.0f));     // behind the box
    RunFrames(1);
    // 0.25 x 255 is 63.75, rounded to 64: the hidden particle has added nothing.
    EXPECT_EQ(At(target, 16, 16), Color32(64, 64, 64, 255));
    emitter->particles.clear();
    Particle(Vector3(0, 0, -3), engine::Color(0.4f, 0.4f, 0.4f, 1.0f));    // in front: added over it
    RunFrames(1);
    // The particle adds 0.4 x 255 = 102 to the box's 64.
    EXPECT_EQ(At(target, 16, 16), Color32(166, 166, 166, 255));
    // x = 22 is past the particle's last lit column, 19, but still on the box.
    EXPECT_EQ(At(target, 16 + 6, 16), Color32(64, 64, 64, 255));
}

TEST_F(ParticlePixelsTest, EachCameraDrawsFromItsOwnView) {
    engine::RenderTexture first(32, 32, 24), second(32, 32, 24);
    MakeCamera(first, Vector3(0, 0, -10), 16.0f);
    // Ten units further right, this camera sees the particle ten pixels further left: 12 to 19
    // becomes 2 to 9. A mesh built for the first camera and reused here would fail.
    MakeCamera(second, Vector3(10, 0, -10), 16.0f);
    Particle(Vector3(0, 0, 5));
    RunFrames(1);
    const Color32 white(255, 255, 255, 255);
    EXPECT_EQ(LitBox(first, white), (std::array<int, 4>{12, 12, 19, 19}));
    EXPECT_EQ(LitBox(second, white), (std::array<int, 4>{2, 12, 9, 19}));
}

TEST_F(ParticlePixelsTest, WithoutMaterialEachDrawLogsOnceAndDrawsNothing) {
    DebugLogCapture debug;
    engine::RenderTexture first(32, 32, 24), second(32, 32, 24);
    MakeCamera(first, Vector3(0, 0, -10), 16.0f);
    MakeCamera(second, Vector3(0, 0, -10), 16.0f);
    renderer->sharedMaterials.clear();
    Particle(Vector3(0, 0, 5));
    RunFrames(3);
    EXPECT_EQ(debug.CountContaining("no material"), 6);     // 2 cameras x 3 frames
    EXPECT_EQ(LitBox(first, Color32(255, 255, 255, 255))[0], -1);
    // A layer the camera does not see is never asked to draw.
    emitter->gameObject()->SetLayer(5);
    // Clears bit 5 alone, so the cameras go on seeing the other layers.
    for (auto* c : engine::Camera::allCameras()) c->cullingMask = ~(1 << 5);
    // Drops the six earlier messages, so the zero below speaks for the next frame only.
    debug.Clear();
    RunFrames(1);
    EXPECT_EQ(debug.CountContaining("no material"), 0);
}

} // namespace
