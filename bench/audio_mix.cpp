// The mixer's core: 64 playing sources (looped tones and one-shots at assorted pitches,
// half of them 3D) mixed into 10 ms blocks at 48 kHz; the snapshot the main thread builds
// for them each frame. The block's share of real time is its time over 10 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixCore.h"
#include "engine/audio/AudioSnapshot.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = kRate / 100;

struct Scene {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Scene() {
        Logger::SetConsoleEnabled(false);
        Engine::Init(clock);
        GameObject::Create("Ears")->AddComponent<AudioListener>();
        for (int i = 0; i < 64; ++i) {
            GameObject* go = GameObject::Create("Speaker");
            go->transform()->SetPosition(Vector3(float(i % 8) * 3.0f - 12.0f, 0.0f, float(i / 8) * 4.0f));
            auto* src = go->AddComponent<AudioSource>();
            src->playOnAwake = false;
            src->clip = AudioClip::Tone("tone", 220.0f + 20.0f * i, 2.0f, 44100, 0.05f);
            src->loop = true;
            src->pitch = 0.75f + 0.01f * i;
            src->spatialBlend = i % 2 ? 1.0f : 0.0f;
            src->maxDistance = 60.0f;
            src->Play();
        }
    }
    ~Scene() { Engine::Shutdown(); }
};

void BM_MixBlock(benchmark::State& state) {
    Scene scene;
    const MixSnapshot snapshot = BuildMixSnapshot();
    AudioMixCore core(kRate);
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        core.Mix(snapshot, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["share_of_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);

void BM_BuildSnapshot(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(BuildMixSnapshot());
}
BENCHMARK(BM_BuildSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
