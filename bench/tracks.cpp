// The built tracks' costs, each against the soccer arena in one run: microseconds per physics
// step (0.02 s) with six cars (the player's free-drive car and five racing-AI test cars from
// the grid), drawing off, and its ratio to the arena's; one 1280 x 720 frame of the chase view
// on the CPU rasteriser and on OpenGL (Mesa surfaceless); triangles and draw calls per frame;
// milliseconds to build the scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "content/Content.h"
#include "content/TestCarAI.h"
#include "content/TestTrack.h"
#include "content/tracks/CatalogueTracks.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"

namespace {

// Used both as the clock's advance and as the fixed delta time, so one Step is meant to hold one
// physics step.
constexpr double kStep = 0.02;
// The benchmark argument is an index into this list. The arena must stay at 0, and the ranges at
// the end of the file must match the list's length.
const char* const kScenes[] = {"SoccerDrift", "TestTrack", "ParkingDrift", "Solvance", "AirportDrift", "SkiZantharDrift"};
// Stays zero until the arena has been timed. When a filter leaves the arena out, the ratio is not
// reported.
double g_arenaMicros = 0.0;

// Looks for the start places in the test track, then in the catalogue. A name found in neither
// gets the arena's rows, so a misspelt scene name would not fail here.
std::vector<content::tracks::SpawnPose> Grid(const std::string& scene) {
    if (scene == "TestTrack") return content::tracks::TrackSpawns(content::TestTrackSpec());
    for (const auto& t : content::tracks::CatalogueTracks())
        if (t.spec.name == scene) return content::tracks::TrackSpawns(t.spec);
    // The arena: two rows across the pitch's own half.
    std::vector<content::tracks::SpawnPose> places;
    // Places are 10 apart across and alternate between two rows: i = 0 gives (-25, 0.5, -40), i =
    // 1 gives (-15, 0.5, -32) and i = 5 gives (25, 0.5, -32).
    for (int i = 0; i < 6; ++i)
        places.push_back({engine::Vector3(-25.0f + 10.0f * static_cast<float>(i), 0.5f, -40.0f + 8.0f * static_cast<float>(i % 2)),
                          engine::Quaternion::identity()});
    return places;
}

// One loaded scene with its cars already driving. It works on process-wide engine state, so only
// one may exist at a time.
struct Run {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<TempDir> data;
    double buildMs = 0.0;

    explicit Run(const std::string& scene) {
        // State left by an earlier Run is reset before the engine starts again.
        engine::Application::ResetForTests();
        engine::SystemInfo::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        data = std::make_unique<TempDir>();
        engine::Engine::Init(clock);
        engine::Screen::SetSize(1280, 720);
        Debug::Enable = false;
        QualityManager::SetMeasuredForTests(150);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        content::RegisterAll();
        GameManager::SetMode("free");
        // Both calls are timed together, so the figure holds the whole load; registering the
        // content comes before and is not counted.
        const auto start = std::chrono::steady_clock::now();
        engine::SceneManager::LoadScene(scene);
        engine::SceneManager::ProcessPendingLoads();
        buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        engine::RenderSystem::SetEnabled(false);
        // Waits up to 300 steps, six seconds of engine time, for the session and the player's car,
        // and stops as soon as both exist. Without a session the setup goes on, and the check
        // below skips its start.
        for (int i = 0; i < 300 && !(GameSession::Instance && GameSession::Instance->rigidPlayer); ++i) Step();
        if (GameSession::Instance) GameSession::Instance->SessionStart();
        const auto grid = Grid(scene);
        // On the arena the drivers follow the test track's file, so they drive there too.
        const bool ownLine = scene != "SoccerDrift";
        // Place 0 is left for the player's car. The limit of 6 gives at most five test cars even
        // on a longer grid.
        for (std::size_t i = 1; i < grid.size() && i < 6; ++i) content::BuildTestCarAI(grid[i].position, grid[i].rotation, {!ownLine});
        // Six more seconds of driving, so timing does not begin with cars standing on the grid.
        for (int i = 0; i < 300; ++i) Step();
    }
    // The constructor switched drawing off for the whole process, so it is switched on again for
    // whatever follows. The clock and the temporary folder are members and outlast Shutdown.
    ~Run() {
        engine::RenderSystem::SetEnabled(true);
        engine::Engine::Shutdown();
        QualityManager::ResetForTests();
    }
    void Step() {
        clock->Advance(kStep);
        engine::Engine::Step();
    }
};

// Microseconds since start divided by per: 250,000 over 1,000 iterations gives 250.
double Since(std::chrono::steady_clock::time_point start, double per) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / per;
}

// Triangles of the active mesh renderers' meshes: what the frame hands the renderer.
double Triangles() {
    // Counts a shared mesh once for each renderer that uses it and ignores whether the camera sees
    // it. Three indices make a triangle; renderers without a mesh add nothing.
    double triangles = 0.0;
    for (engine::Renderer* r : engine::Renderer::All()) {
        if (!r->isActiveAndEnabled()) continue;
        auto* filter = r->GetComponent<engine::MeshFilter>();
        if (filter && filter->sharedMesh) triangles += static_cast<double>(filter->sharedMesh->triangles().size() / 3);
    }
    return triangles;
}

// The library may call this several times while it looks for an iteration count, and each call
// builds the scene again outside the timed loop.
void BM_TrackStep(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    Run run(scene);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) run.Step();
    const double micros = Since(start, static_cast<double>(state.iterations()));
    // Stored before the ratio is worked out, so the arena reports exactly 1.
    if (state.range(0) == 0) g_arenaMicros = micros;
    state.counters["us_per_step"] = micros;
    if (g_arenaMicros > 0.0) state.counters["over_arena"] = micros / g_arenaMicros;
    state.counters["build_ms"] = run.buildMs;
    state.SetLabel(scene + ", six cars");
}

void BM_TrackFrameCpu(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    Run run(scene);
    // Run leaves drawing off. No steps are taken from here on, so the cars stay put and each
    // iteration draws the same view; the three frames before the clock starts absorb first-time
    // work.
    engine::RenderSystem::SetEnabled(true);
    for (int i = 0; i < 3; ++i) engine::RenderSystem::RenderFrame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::RenderSystem::RenderFrame();
    state.counters["ms_per_frame"] = Since(start, static_cast<double>(state.iterations())) / 1000.0;
    state.counters["triangles"] = Triangles();
    state.SetLabel(scene + ", cpu rasteriser");
}

void BM_TrackFrameOpenGL(benchmark::State& state) {
    // Declared before the renderer and so destroyed after it: the context has to outlive
    // everything that makes GL calls.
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
    const std::string scene = kScenes[state.range(0)];
    {
        // The inner block ends the scene before gl.Shutdown, while the renderer and its context
        // still exist.
        Run run(scene);
        engine::RenderSystem::SetEnabled(true);
        engine::RenderBackend::SetCurrent(&gl);
        for (int i = 0; i < 3; ++i) engine::RenderSystem::RenderFrame();
        // Drops the warm-up frames from the statistics, so draws divided by iterations covers
        // timed frames only: 12,000 draws over 40 frames give 300.
        gl.ResetStats();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) engine::RenderSystem::RenderFrame();
        state.counters["ms_per_frame"] = Since(start, static_cast<double>(state.iterations())) / 1000.0;
        state.counters["draws_per_frame"] = static_cast<double>(gl.stats().draws) / static_cast<double>(state.iterations());
        state.counters["triangles"] = Triangles();
        // The backend pointer refers to a local object and must be cleared before that object
        // goes.
        engine::RenderBackend::SetCurrent(nullptr);
    }
    gl.Shutdown();
    state.SetLabel(scene + ", opengl (mesa surfaceless)");
}

} // namespace

// The arena (0) runs first: every track's step is compared with it.
BENCHMARK(BM_TrackStep)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackFrameCpu)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFrameOpenGL)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
