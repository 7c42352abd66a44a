// The OpenGL backend on Mesa's surfaceless EGL context, against the CPU rasteriser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/UiTestScene.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/GlRenderFixture.h"

using namespace engine;
using namespace gltest;

namespace {

// Draws its mesh itself during the camera's render, as particle renderers do.
class SelfDrawn : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    Bounds bounds() const override { return Bounds(transform()->position(), Vector3(4, 4, 4)); }
    bool drawsItself() const override { return true; }

protected:
    void OnRenderPass(Camera*) override {
        if (mesh && sharedMaterial()) Graphics::DrawMeshNow(*mesh, LocalToWorldMatrix(*transform()), *sharedMaterial());
    }
};

class GlRenderTest : public GlRenderFixture {};

TEST_F(GlRenderTest, SceneMatchesTheCpuRasteriser) {
    // Main view: a box, a textured plane, a transparent quad, an additive quad and a quad
    // showing what a render-texture camera saw; a second camera in a corner viewport.
    Camera* main = MakeCamera(Vector3(0, 1, -6), Color(0.1f, 0.1f, 0.15f, 1.0f));
    main->depth = 0;
    auto cube = std::make_shared<Mesh>(Mesh::Cube());
    auto quad = std::make_shared<Mesh>(Mesh::Quad());
    Object(cube, "Diffuse", Color(0.8f, 0.3f, 0.2f, 1), Vector3(-1.5f, 1, 0), Vector3(1.2f, 1.2f, 1.2f))
        ->transform()->SetRotation(Quaternion::Euler(20, 35, 0));
    Object(quad, "Unlit/Texture", Color::white(), Vector3(0, -0.5f, 1), Vector3(8, 4, 1), Checker(16))
        ->transform()->SetRotation(Quaternion::Euler(70, 0, 0));
    Object(quad, "Unlit/Transparent", Color(0.2f, 0.9f, 0.4f, 0.5f), Vector3(0.8f, 1.2f, -1), Vector3(1.5f, 1.5f, 1));
    Object(quad, "Particles/Additive", Color(0.5f, 0.2f, 0.9f, 0.7f), Vector3(1.6f, 0.4f, -1.5f), Vector3(1, 1, 1));

    // The render-texture camera looks at its own layer.
    RenderTexture rt(64, 64, 24);
    rt.SetName("Mirror");
    Camera* rtCam = MakeCamera(Vector3(20, 0, -3), Color(0.9f, 0.9f, 0.9f, 1));
    rtCam->targetTexture = &rt;
    rtCam->depth = -1;
    rtCam->cullingMask = 1 << 8;
    main->cullingMask = ~(1 << 8);
    auto* seen = Object(cube, "Unlit/Color", Color::blue(), Vector3(20, 0, 0), Vector3(1, 1, 1));
    seen->gameObject()->SetLayer(8);
    seen->transform()->SetRotation(Quaternion::Euler(30, 30, 0));
    auto rtShared = std::shared_ptr<Texture>(&rt, [](Texture*) {});
    Object(quad, "Unlit/Texture", Color::white(), Vector3(2.4f, 2.0f, 0), Vector3(1.2f, 1.2f, 1), rtShared);

    // A sun from the upper left and a warm point light by the box.
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(40, 60, 0));
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->type = LightType::Directional;
    sunLight->intensity = 0.7f;
    auto* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition(Vector3(-2.5f, 2, -1.5f));
    auto* lampLight = lamp->AddComponent<Light>();
    lampLight->type = LightType::Point;
    lampLight->color = Color(1.0f, 0.8f, 0.5f, 1);
    lampLight->range = 4.0f;

    Camera* corner = MakeCamera(Vector3(0, 6, -1), Color(0.3f, 0.0f, 0.0f, 1));
    corner->transform()->SetRotation(Quaternion::Euler(80, 0, 0));
    corner->rect = Rect(0.0f, 0.0f, 0.3f, 0.3f);
    corner->depth = 1;
    corner->cullingMask = ~(1 << 8);

    const auto cpu = Frame(false);
    const auto cpuRt = rt.pixels();
    renderer->ResetStats();
    const auto gpu = Frame(true);
    ASSERT_EQ(cpu.size(), gpu.size());
    EXPECT_GT(renderer->stats().draws, 5);

    Difference d = Compare(cpu, gpu);
    EXPECT_LE(d.over, static_cast<int>(cpu.size() * kPixelShare)) << "worst channel difference " << d.worst;
    Difference drt = Compare(cpuRt, rt.pixels());
    EXPECT_LE(drt.over, static_cast<int>(cpuRt.size() * kPixelShare)) << "worst channel difference " << drt.worst;
    // The corner viewport cleared its own rectangle only.
    EXPECT_EQ(At(gpu, 320, 5, 5), Color32(Color(0.3f, 0.0f, 0.0f, 1)));
    EXPECT_EQ(At(gpu, 320, 300, 170), Color32(Color(0.1f, 0.1f, 0.15f, 1.0f)));
}

// The UI test screen (a clipped panel, a label, a button) drawn as batched quads on the GPU.
TEST_F(GlRenderTest, UiPanelMatchesTheCpuRenderer) {
    Screen::SetSize(1280, 720);
    content::RegisterUiTestScene();
    SceneManager::LoadScene("UiTestScene");
    RunFrames(2);
    const auto cpu = Frame(false);
    renderer->ResetStats();
    const auto gpu = Frame(true);
    EXPECT_GE(renderer->stats().draws, 2);
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    Difference d = Compare(cpu, gpu);
    EXPECT_LE(d.over, static_cast<int>(cpu.size() * kPixelShare)) << "worst channel difference " << d.worst;
    using L = content::UiTestScreenLayout;
    EXPECT_EQ(At(gpu, 1280, L::kPanelX - L::kPanelW / 2 + 4, L::kPanelY), At(cpu, 1280, L::kPanelX - L::kPanelW / 2 + 4, L::kPanelY));
    // An unchanged screen sends no picture up again.
    renderer->ResetStats();
    Frame(true);
    EXPECT_EQ(renderer->stats().textureUploads, 0);
}

TEST_F(GlRenderTest, ParticleShadersDrawnDuringTheRenderMatchTheCpu) {
    MakeCamera(Vector3(0, 0, -5), Color(0.2f, 0.2f, 0.3f, 1));
    Object(std::make_shared<Mesh>(Mesh::Quad()), "Unlit/Color", Color(0.1f, 0.5f, 0.1f, 1), Vector3(0, 0, 1), Vector3(3, 3, 1));
    const char* shaders[] = {"Particles/Additive", "Particles/Alpha Blended"};
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create("Sparks");
        go->transform()->SetPosition(Vector3(i ? 0.6f : -0.6f, 0.2f, 0));
        auto* r = go->AddComponent<SelfDrawn>();
        r->mesh = std::make_shared<Mesh>(Mesh::Quad());
        r->mesh->colors.assign(4, Color(1.0f, 0.6f, 0.2f, 0.6f));
        auto m = std::make_shared<Material>(Shader::Find(shaders[i]));
        m->SetMainTexture(Checker(8));
        r->SetSharedMaterial(m);
    }
    const auto cpu = Frame(false);
    renderer->ResetStats();
    const auto gpu = Frame(true);
    EXPECT_EQ(renderer->stats().draws, 3);
    Difference d = Compare(cpu, gpu);
    EXPECT_LE(d.over, static_cast<int>(cpu.size() * kPixelShare)) << "worst channel difference " << d.worst;
    EXPECT_NE(At(gpu, 320, 160 - 20, 95), At(gpu, 320, 160 + 20, 95));
}

// Diffuse shaders: ambient plus each light by its angle, point lights fading out at their
// range; unlit while the scene has no lights. Both backends.
TEST_F(GlRenderTest, DiffuseShadersUseTheScenesLights) {
    MakeCamera(Vector3(0, 0, -5), Color::black());
    Object(std::make_shared<Mesh>(Mesh::Quad()), "Diffuse", Color::white(), Vector3::zero(), Vector3(4, 4, 1));
    auto centre = [&](bool gpu) { return At(Frame(gpu), 320, 160, 90); };
    EXPECT_EQ(centre(false), Color32(255, 255, 255, 255));
    EXPECT_EQ(centre(true), Color32(255, 255, 255, 255));

    // Travelling along +z: straight at the quad's front.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 0.5f;
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 1.0f;
    lamp->transform()->SetPosition(Vector3(0, 0, -3));   // out of range
    const Color32 lit(Color(0.7f, 0.7f, 0.7f, 1));
    for (bool gpu : {false, true}) {
        Color32 c = centre(gpu);
        EXPECT_NEAR(c.r, lit.r, 1) << (gpu ? "gpu" : "cpu");
        EXPECT_EQ(c.a, 255);
    }
    // Turned to travel along the quad: ambient only.
    sun->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    for (bool gpu : {false, true}) EXPECT_NEAR(centre(gpu).r, 51, 1) << (gpu ? "gpu" : "cpu");
    // Lit per vertex: the lamp half a unit in front of the centre reaches the corners, 2.87
    // away, at a low angle and faded by their distance.
    lamp->range = 4.0f;
    lamp->transform()->SetPosition(Vector3(0, 0, -0.5f));
    const float d2 = 2 * 2 + 2 * 2 + 0.5f * 0.5f;
    const float corner = 0.2f + (1.0f - d2 / 16.0f) * (0.5f / std::sqrt(d2));
    for (bool gpu : {false, true}) EXPECT_NEAR(centre(gpu).r, Color32::ToByte(corner), 1) << (gpu ? "gpu" : "cpu");
}

// Image effects run as GPU passes over the camera's picture.
TEST_F(GlRenderTest, ImageEffectsRunOnTheGpusPicture) {
    Camera* cam = MakeCamera(Vector3(0, 0, -5), Color::black());
    Object(std::make_shared<Mesh>(Mesh::Quad()), "Unlit/Color", Color(0.8f, 0.2f, 0.2f, 1), Vector3::zero(), Vector3(2, 2, 1));
    auto* blur = cam->gameObject()->AddComponent<RadialBlur>();
    blur->blurStrength = 0.0f;
    const auto cpu = Frame(false);
    const auto gpu = Frame(true);
    Frame(true);
    Difference d = Compare(cpu, gpu);
    EXPECT_LE(d.over, static_cast<int>(cpu.size() * kPixelShare)) << "worst channel difference " << d.worst;
    EXPECT_EQ(At(gpu, 320, 160, 90), At(cpu, 320, 160, 90));
    EXPECT_EQ(log.CountContaining("image effect engine::RadialBlur runs on the CPU"), 0);
    EXPECT_GT(renderer->stats().effectPasses, 0);
}

TEST_F(GlRenderTest, UnchangedMeshesStayUploadedAndChangedOnesGoUpAgain) {
    MakeCamera(Vector3(0, 0, -5), Color::black());
    auto mesh = std::make_shared<Mesh>(Mesh::Quad());
    Object(mesh, "Unlit/Color", Color::red(), Vector3::zero(), Vector3(2, 2, 1), Checker(4));
    const auto first = Frame(true);
    renderer->ResetStats();
    auto still = Frame(true);
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    EXPECT_EQ(renderer->stats().textureUploads, 0);
    EXPECT_EQ(still, first);
    EXPECT_GT(At(still, 320, 160, 90).r, 0);

    // Moved off the centre: uploaded once, and the picture follows.
    for (auto& v : mesh->vertices) v.x += 3.0f;
    auto moved = Frame(true);
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    EXPECT_EQ(At(moved, 320, 160, 90), Color32(0, 0, 0, 255));
}

TEST_F(GlRenderTest, RenderTextureHoldsWhatTheGpuDrew) {
    RenderTexture rt(32, 32, 24);
    Camera* cam = MakeCamera(Vector3(0, 0, -5), Color::black());
    cam->targetTexture = &rt;
    Object(std::make_shared<Mesh>(Mesh::Quad()), "Unlit/Color", Color::green(), Vector3::zero(), Vector3(2, 2, 1));
    rt.Clear(Color::magenta());
    renderer->ResetStats();
    Frame(true);
    EXPECT_EQ(renderer->stats().draws, 1);
    EXPECT_EQ(rt.pixels()[16 * 32 + 16], Color32(0, 255, 0, 255));
    EXPECT_EQ(rt.pixels()[0], Color32(0, 0, 0, 255));
    // Its depth came back too: the quad's plane is nearer than the far plane.
    EXPECT_LT(rt.depthBuffer()[16 * 32 + 16], 1.0f);
    EXPECT_FLOAT_EQ(rt.depthBuffer()[0], 1.0f);
    // A camera that keeps the colour draws over the existing pixels.
    cam->clearFlags = CameraClearFlags::Depth;
    rt.Clear(Color::blue());
    Frame(true);
    EXPECT_EQ(rt.pixels()[0], Color32(0, 0, 255, 255));
    EXPECT_EQ(rt.pixels()[16 * 32 + 16], Color32(0, 255, 0, 255));
}

TEST_F(GlRenderTest, BadInputIsLoggedOnceAndSkipped) {
    MakeCamera(Vector3(0, 0, -5), Color::black());
    auto broken = std::make_shared<Mesh>(Mesh::Quad());
    broken->SetName("Broken");
    auto tris = broken->GetTriangles(0);
    tris.push_back(0);
    tris.push_back(1);
    tris.push_back(999);
    broken->SetTriangles(tris);
    Object(broken, "Unlit/Color", Color::red(), Vector3(-1, 0, 0), Vector3(1, 1, 1));
    auto empty = std::make_shared<Texture2D>(0, 0);
    empty->SetName("Empty");
    Object(std::make_shared<Mesh>(Mesh::Quad()), "Unlit/Texture", Color::white(), Vector3(1, 0, 0), Vector3(1, 1, 1), empty);
    ShaderDesc custom;
    custom.passes.push_back([](const ShaderInput&) { return Color::yellow(); });
    Shader::Register("Test/CpuOnly", custom);
    Object(std::make_shared<Mesh>(Mesh::Quad()), "Test/CpuOnly", Color::white(), Vector3(0, 1.2f, 0), Vector3(1, 1, 1));
    Frame(true);
    auto px = Frame(true);
    EXPECT_EQ(log.CountContaining("'Broken' has indices past its vertices"), 1);
    EXPECT_EQ(log.CountContaining("'Empty' has no pixels"), 1);
    EXPECT_EQ(log.CountContaining("'Test/CpuOnly' has no GLSL twin"), 1);
    // The good triangles of the broken mesh still draw.
    EXPECT_EQ(At(px, 320, 160 - 32, 90).r, 255);
}

} // namespace
