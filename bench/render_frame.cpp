// One frame of the test arena with the test car seen from a chase view and the UI test
// panel over it, at 1280 x 720: drawn by the CPU rasteriser and by OpenGL on Mesa's
// surfaceless context in the same run. Milliseconds per frame for each, their ratio, and
// uploads per frame after warm-up (0 expected for an unchanged scene). Argument 1 adds the
// effects camera's image effects (motion blur, glow, colour correction, bloom) to the chase
// view: CPU code on the rasteriser, full-screen GLSL passes on OpenGL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "content/TestArena.h"
#include "content/TestCar.h"
#include "content/UiTestScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

constexpr int kUiLayer = 5;   // the layer the UI test screen is built on
double g_cpuMs[2] = {};   // the CPU rasteriser's figures (without, with effects), for the ratio

double MsPerFrame(std::chrono::steady_clock::time_point start, const benchmark::State& state) {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return state.iterations() > 0 ? spent.count() / static_cast<double>(state.iterations()) : 0.0;
}

engine::MeshRenderer* Box(const std::shared_ptr<engine::Mesh>& cube, engine::Vector3 at, engine::Vector3 size,
                          const char* shader, engine::Color color, std::shared_ptr<engine::Texture> texture = nullptr) {
    auto* go = engine::GameObject::Create("StandIn");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(size);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = cube;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->SetColor(color);
    if (texture) m->SetMainTexture(std::move(texture));
    r->SetSharedMaterial(m);
    return r;
}

// The arena and the car have no visible meshes of their own yet: a checkered ground slab,
// a body and four wheels on the car, and a field of marker boxes stand in for them.
void AddStandIns(engine::GameObject* car) {
    auto cube = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    auto checker = std::make_shared<engine::Texture2D>(64, 64);
    std::vector<engine::Color32> px(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px[static_cast<std::size_t>(y) * 64 + x] = ((x / 4 + y / 4) % 2) ? engine::Color32(90, 110, 90, 255) : engine::Color32(60, 80, 60, 255);
    checker->SetPixels32(px);
    checker->Apply();
    Box(cube, engine::Vector3(0, -0.5f, 0), engine::Vector3(400, 1, 400), "Unlit/Texture", engine::Color::white(), checker);
    const engine::Vector3 c = car->transform()->position();
    Box(cube, c + engine::Vector3(0, 0.6f, 0), engine::Vector3(1.8f, 0.8f, 4.2f), "Diffuse", engine::Color(0.8f, 0.1f, 0.1f, 1));
    for (int i = 0; i < 4; ++i)
        Box(cube, c + engine::Vector3(i % 2 ? 0.9f : -0.9f, 0.0f, i < 2 ? 1.4f : -1.4f), engine::Vector3(0.3f, 0.7f, 0.7f),
            "Diffuse", engine::Color(0.1f, 0.1f, 0.1f, 1));
    for (int z = 0; z < 10; ++z)
        for (int x = -5; x < 5; ++x)
            Box(cube, engine::Vector3(x * 6.0f + 3.0f, 0.5f, 10.0f + z * 8.0f), engine::Vector3(1, 1, 1), "Diffuse",
                engine::Color(0.9f, 0.6f, 0.1f, 1));
}

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    explicit Scene(bool effects) {
        engine::Engine::Init(clock);
        engine::Screen::SetSize(1280, 720);
        content::BuildTestArena();
        content::TestCarOptions options;
        options.visualsAndSound = true;
        engine::GameObject* car = content::BuildTestCar(engine::Vector3(0, 0.5f, 0), engine::Quaternion::identity(), options);
        // The chase view: behind and above the car, looking down at it.
        auto* chase = engine::GameObject::Create("Chase")->AddComponent<engine::Camera>();
        chase->transform()->SetPosition(car->transform()->position() + engine::Vector3(0, 2.5f, -6.5f));
        chase->transform()->SetRotation(engine::Quaternion::Euler(15, 0, 0));
        chase->clearFlags = engine::CameraClearFlags::SolidColor;
        chase->backgroundColor = engine::Color(0.45f, 0.6f, 0.8f, 1);
        chase->depth = 0;
        chase->cullingMask = ~(1 << kUiLayer);
        AddStandIns(car);
        if (effects) {
            chase->gameObject()->AddComponent<engine::MotionBlur>()->blurAmount = 0.5f;
            chase->gameObject()->AddComponent<engine::Glow>();
            chase->gameObject()->AddComponent<engine::ColorCorrection>()->saturation = 1.2f;
            chase->gameObject()->AddComponent<engine::Bloom>();
        }
        content::BuildUiTestScreen();
        // The panel's camera draws over the chase view.
        engine::Camera* ui = engine::Camera::Registry().back();
        ui->clearFlags = engine::CameraClearFlags::Depth;
        ui->depth = 10;
        for (int i = 0; i < 5; ++i) Step();
    }
    ~Scene() { engine::Engine::Shutdown(); }
    void Step() {
        clock->Advance(1.0 / 60.0);
        engine::Engine::Step();
    }
};

void BM_RenderFrameCpu(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    Scene scene(effects);
    for (int i = 0; i < 3; ++i) engine::RenderSystem::RenderFrame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::RenderSystem::RenderFrame();
    g_cpuMs[effects] = MsPerFrame(start, state);
    state.counters["ms_per_frame"] = g_cpuMs[effects];
    state.SetLabel(effects ? "cpu rasteriser, image effects" : "cpu rasteriser");
}

void BM_RenderFrameOpenGL(benchmark::State& state) {
    auto context = engine::gl::GlContext::CreateHeadless();
    if (!context) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    engine::gl::GlRenderer gl;
    if (!gl.Init()) {
        state.SkipWithError("OpenGL 3.3 programs do not build");
        return;
    }
    const bool effects = state.range(0) != 0;
    {
        Scene scene(effects);
        engine::RenderBackend::SetCurrent(&gl);
        for (int i = 0; i < 3; ++i) engine::RenderSystem::RenderFrame();
        gl.ResetStats();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) engine::RenderSystem::RenderFrame();
        const double ms = MsPerFrame(start, state);
        state.counters["ms_per_frame"] = ms;
        if (g_cpuMs[effects] > 0.0) state.counters["cpu_ms_over_gl_ms"] = g_cpuMs[effects] / ms;
        const auto& s = gl.stats();
        const double frames = static_cast<double>(state.iterations());
        state.counters["mesh_uploads_per_frame"] = static_cast<double>(s.meshUploads) / frames;
        state.counters["texture_uploads_per_frame"] = static_cast<double>(s.textureUploads) / frames;
        state.counters["target_uploads_per_frame"] = static_cast<double>(s.targetUploads) / frames;
        state.counters["draws_per_frame"] = static_cast<double>(s.draws) / frames;
        state.counters["effect_passes_per_frame"] = static_cast<double>(s.effectPasses) / frames;
        state.counters["effect_read_backs_per_frame"] = static_cast<double>(s.readBacks) / frames;
        engine::RenderBackend::SetCurrent(nullptr);
    }
    gl.Shutdown();
    state.SetLabel(effects ? "opengl (mesa surfaceless), image effects" : "opengl (mesa surfaceless)");
}

} // namespace

// Each CPU figure runs before the OpenGL one it is compared with.
BENCHMARK(BM_RenderFrameCpu)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameOpenGL)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameCpu)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameOpenGL)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
