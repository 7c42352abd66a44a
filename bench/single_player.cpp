// Free drive on "TestTrack" under scripted keys (circling on the straight): simulated seconds per wall second with and
// without the CPU renderer, heap allocations per frame after warm-up, the log's records and
// image bytes after 300 s, and the cost of trimming that log for a restart.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"
#include "support/TempDir.h"

#include <memory>

#include "content/Content.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "engine/render/RenderSystem.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"

namespace {

constexpr double kStep = 0.02;
using engine::KeyCode;

struct FreeDrive {
    std::unique_ptr<TempDir> data;   // fresh preferences: the keyboard scheme, no stored settings
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GameSession* session = nullptr;
    int frame = 0;

    explicit FreeDrive(bool render) {
        engine::Application::ResetForTests();
        engine::SystemInfo::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        data = std::make_unique<TempDir>();
        engine::Engine::Init(clock);
        Debug::Enable = false;
        QualityManager::SetMeasuredForTests(150);
        engine::RenderSystem::SetEnabled(render);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        content::RegisterAll();
        GameManager::SetMode("free");
        engine::SceneManager::LoadScene("TestTrack");
        engine::SceneManager::ProcessPendingLoads();
        for (int i = 0; i < 300 && !(GameSession::Instance && GameSession::Instance->rigidPlayer); ++i) Step();
        session = GameSession::Instance.get();
        if (session) session->SessionStart();
        for (int i = 0; i < 300; ++i) Step();   // countdown and the start of the drive
    }
    ~FreeDrive() {
        for (KeyCode key : {KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
            engine::Input::SetKey(key, false);
        engine::Engine::Shutdown();
        QualityManager::ResetForTests();
    }
    // Throttle held and a gentle slalom (left and right for 0.4 s each, 0.6 s straight
    // between); every 10 s the car goes back to its spawn, as a player would reset it; a frame
    // with exactly one physics step.
    void Step() {
        const int phase = frame % 100;
        engine::Input::SetKey(KeyCode::UpArrow, true);
        engine::Input::SetKey(KeyCode::LeftArrow, phase < 20);
        engine::Input::SetKey(KeyCode::RightArrow, phase >= 50 && phase < 70);
        if (frame % 500 == 0 && session && session->rigidPlayer) {
            const engine::Transform* spawn = engine::GameObject::Find("carSpawnPoint")->transform();
            session->rigidPlayer->Teleport(spawn->position(), spawn->rotation());
        }
        ++frame;
        clock->Advance(kStep);
        engine::Engine::Step();
    }
};

void Drive(benchmark::State& state, bool render) {
    FreeDrive drive(render);
    for (int i = 0; i < 500; ++i) drive.Step();
    for (auto _ : state) drive.Step();
    state.counters["sim_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
    // Counted between two returns to the spawn (a return allocates, as a player's reset would).
    while (drive.frame % 500 != 1) drive.Step();
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 450;
    for (int i = 0; i < kCounted; ++i) drive.Step();
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}

void BM_FreeDriveHeadless(benchmark::State& state) { Drive(state, false); }
void BM_FreeDriveCpuRenderer(benchmark::State& state) { Drive(state, true); }
BENCHMARK(BM_FreeDriveHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeDriveCpuRenderer)->Unit(benchmark::kMicrosecond);

// 300 s of free drive: the log's size and its image; then the restart trim on copies of it.
void BM_CleanSessionActionsAfter300s(benchmark::State& state) {
    FreeDrive drive(false);
    while (drive.session && drive.session->currentTime < 300.0f) drive.Step();
    if (!drive.session) {
        state.SkipWithError("no session");
        return;
    }
    GameSessionData data;
    data.FillFrom(drive.session->actions, drive.session->lastBallHitTime, drive.session->userId, drive.session->bundleId,
                  drive.session->crc);
    state.counters["records"] = static_cast<double>(drive.session->actions.size());
    state.counters["image_bytes"] = static_cast<double>(data.Write().size());
    const ActionList log = drive.session->actions;
    for (auto _ : state) {
        state.PauseTiming();
        drive.session->actions = log;
        state.ResumeTiming();
        drive.session->CleanSessionActions();
        benchmark::DoNotOptimize(drive.session->actions.size());
    }
    state.counters["kept"] = static_cast<double>(drive.session->actions.size());
}
BENCHMARK(BM_CleanSessionActionsAfter300s)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
