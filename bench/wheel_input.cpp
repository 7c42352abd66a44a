// One steering wheel (the fake library) on the test car. "WheelChain": one frame's wheel work
// as the game does it: the controller's poll, GetInputValue (state read, pedals, buttons, the
// centring spring) and the force-feedback generator's two aligning moments and the force
// sent. "WheelFrame": one whole engine frame (rendering off) of the car with its wheel
// controller and generator, heap allocations per frame after warm-up; "CarFrameWithoutWheel" the
// same frame with both disabled. "ReadMapFile": one
// mapping file read from disk and parsed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "car/input/CarControls.h"
#include "car/wheel_device/FFBGenerator.h"
#include "car/wheel_device/SaveLoad.h"
#include "car/wheel_device/WheelCtrl.h"
#include "car/wheel_device/WheelInput.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"
#include "platform/FakeWheelLibrary.h"
#include "support/AllocationProbe.h"

namespace {

struct Rig {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    platform::FakeWheelLibrary fake;
    WheelCtrl* ctrl = nullptr;
    FFBGenerator* generator = nullptr;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "brimhalt-wheel-bench";

    Rig() {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        engine::Time::SetFixedDeltaTime(0.02f);
        fake.record = false;
        fake.devices.resize(1);
        fake.Install();
        content::BuildTestArena();
        engine::GameObject* car = content::BuildTestCar(engine::Vector3(0, 0.5f, 0));
        generator = car->GetComponent<FFBGenerator>();
        auto* controls = engine::GameObject::Create("CarControls")->AddComponent<CarControls>();
        controls->Init();
        controls->wheelCtrl = WheelCtrl::instance();
        ctrl = controls->wheelCtrl.get();
        for (int i = 0; i < 120; ++i) Step();   // settled on its wheels
    }
    ~Rig() {
        engine::Engine::Shutdown();
        WheelInput::ResetForTests();
        fake.Uninstall();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Step() {
        clock->Advance(0.02);
        engine::Engine::Step();
    }
};

void WheelChain(benchmark::State& state) {
    Rig rig;
    WheelCtrl::InputValue input;
    int frame = 0;
    for (auto _ : state) {
        rig.fake.devices[0].SetX((frame++ % 200) * 300 - 30000);
        rig.ctrl->GetInput();
        rig.ctrl->GetInputValue(input);
        const float sum = rig.generator->CalcMz(rig.generator->wheelFrontLeft.get()) +
                          rig.generator->CalcMz(rig.generator->wheelFrontRight.get());
        rig.ctrl->dinput->SetForceCoordinate(0, sum);
        benchmark::DoNotOptimize(input.steering);
    }
}
BENCHMARK(WheelChain);

// Whole frames; with the wheel off (controller and generator disabled) the same frame shows
// the car's and the engine's own share.
void Frames(benchmark::State& state, bool wheelOn) {
    Rig rig;
    rig.ctrl->SetEnabled(wheelOn);
    rig.generator->SetEnabled(wheelOn);
    WheelCtrl::InputValue input;
    for (int i = 0; i < 120; ++i) {
        if (wheelOn) rig.ctrl->GetInputValue(input);
        rig.Step();
    }
    const long long before = AllocationProbe::TotalAllocations();
    long long n = 0;
    for (auto _ : state) {
        if (wheelOn) rig.ctrl->GetInputValue(input);
        rig.Step();
        ++n;
    }
    state.counters["allocs_per_frame"] =
        n ? static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(n) : 0.0;
}

void WheelFrame(benchmark::State& state) { Frames(state, true); }
BENCHMARK(WheelFrame);

void CarFrameWithoutWheel(benchmark::State& state) { Frames(state, false); }
BENCHMARK(CarFrameWithoutWheel);

void ReadMapFile(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "brimhalt-wheel-map-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "controllerMap_1234.dta").string();
    SaveData data;
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s) data.inputMap[static_cast<GameOptions::InputType>(s)] = s;
    SaveLoad::Save(path, data);
    for (auto _ : state) {
        SaveData read = SaveLoad::Load(path);
        benchmark::DoNotOptimize(read.error);
    }
    state.SetLabel("one file");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(ReadMapFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
