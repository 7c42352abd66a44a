// One frame of the sound objects' volume binders: 500 ControlAudioVolume that bend their pitch
// with a changing time scale, the race radio playing a station, and 50 labels kept in step
// with their preferences (no text changes); drawing off. Reports the heap allocations per
// frame after the warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "menus/ControlAudioVolume.h"
#include "menus/PreferenceToggles.h"
#include "menus/RadioChanger.h"
#include "support/AllocationProbe.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// Google Benchmark may call this function several times with growing iteration counts, so each
// call builds the whole scene after Init and tears it down with Shutdown.
void BM_VolumeBindersFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
    engine::RenderSystem::SetEnabled(false);
    for (int i = 0; i < 500; ++i) {
        auto* go = engine::GameObject::Create("Sound" + std::to_string(i));
        auto* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->volume = 0.8f;
        auto* binder = go->AddComponent<ControlAudioVolume>();
        binder->changePitch = true;
        binder->minPitch = 0.5f;
        binder->maxPitch = 1.2f;
    }
    engine::Resources::RegisterAsset("Radio/Bench", [] { return engine::AudioClip::Create("Radio/Bench", 600000, 1, 1000); });
    auto* radioObject = engine::GameObject::Create("Radio Button");
    // The radio object stays inactive while its components are added and filled in, and is
    // activated only once defaultTrack and audios are set. The labels below follow the same order
    // for key and defaultValue.
    radioObject->SetActive(false);
    radioObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
    radioObject->AddComponent<ControlAudioVolume>()->audioType = ControlAudioVolume::AudioType::Music;
    auto* radio = radioObject->AddComponent<RadioChanger>();
    radio->defaultTrack = 0;
    radio->audios = {"Radio/Bench"};
    radioObject->SetActive(true);
    for (int i = 0; i < 50; ++i) {
        auto* go = engine::GameObject::Create("Label" + std::to_string(i));
        go->SetActive(false);
        go->AddComponent<engine::UILabel>();
        auto* bound = go->AddComponent<LabelPlayerPref>();
        bound->key = "BenchLabel" + std::to_string(i);
        // The default comes to 40 or 41 characters, beyond the inline buffer of the usual
        // std::string implementations, so a copy made during a frame would show up in the
        // allocation count.
        bound->defaultValue = "a text long enough to live on the heap " + std::to_string(i);
        go->SetActive(true);
    }
    long long frames = 0;
    const auto frame = [&] {
        // Even frames use 1.5 and odd frames 0.25, so the scale differs from the previous frame's
        // at every step. The two values lie outside the binders' pitch range of 0.5 to 1.2, one on
        // each side.
        engine::Time::SetTimeScale(frames % 2 ? 0.25f : 1.5f);
        clock->Advance(kStep);
        engine::Engine::Step();
        ++frames;
    };
    for (int i = 0; i < 120; ++i) frame();
    const long long before = AllocationProbe::TotalAllocations();
    // The warm-up has already raised frames to 120. Subtracting this snapshot leaves the measured
    // frames: 420 at the end means 300 in the divisor.
    const long long counted = frames;
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) /
                                         static_cast<double>(frames - counted ? frames - counted : 1);
    // Read before Shutdown, while the radio object still exists.
    state.counters["radio_playing"] = radio->audio()->isPlaying() ? 1.0 : 0.0;
    engine::Time::SetTimeScale(1.0f);
    engine::Resources::RegisterAsset("Radio/Bench", {});
    engine::Engine::Shutdown();
}
BENCHMARK(BM_VolumeBindersFrame);

} // namespace

BENCHMARK_MAIN();
