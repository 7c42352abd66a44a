// The touch motion sticks and the pad relay, drawing off. "HeldSticksAndPad": one engine frame
// with two motion sticks held by two moving fingers (their frame step and their GUI pass, four
// commands each, one of them selected), one joystick shell and the pad relay on a connected
// pad with a trigger, the stick and the direction pad moving; "PadRelayOnly": the same frame
// with the sticks idle. Both report heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMoga.h"
#include "car/input/WidgetControls.h"
#include "car/input/motionsStick.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UITexture.h"
#include "support/AllocationProbe.h"

namespace {

using namespace engine;

struct Rig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<Touch> touches = std::vector<Touch>(2);
    RelayMoga* pad = nullptr;
    WidgetControls* shell = nullptr;
    int frame = 0;

    Rig() {
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        Screen::SetSize(1280, 720);
        motionsStick::ResetShared();
        Input::SetAxisSources("Android_R2", {{"Joy1 Axis 6", 1.0f}});
        Input::SetAxisSources("Android_Plus_X", {{"Joy1 Axis 7", 1.0f}});
        Input::SetAxisSources("Horizontal", {{"Joy1 Axis 1", 1.0f}});
        Stick("MotionsStickLeft", {0.0f, 0.0f, 0.5f, 1.0f}, {"Up", "Left", "Down", "Right"});
        Stick("MotionsStickRight", {0.5f, 0.0f, 0.5f, 1.0f}, {"Accelerate", "Handbrake", "Reverse", "Boost"});
        GameObject* knob = GameObject::Create("Knob");
        auto* picture = knob->AddComponent<UITexture>();
        shell = GameObject::Create("Shell")->AddComponent<WidgetControls>();
        shell->target = knob->transform();
        shell->widgetsToFade = {picture};
        shell->centerOnPress = false;
        GameObject* main = GameObject::Create("MAIN");
        auto* relay = main->AddComponent<RelayGUIInput>();
        pad = main->AddComponent<RelayMoga>();
        Input::SetJoystickNames({"Virtual pad"});
        Step();
        relay->enableControls(true);
        for (int i = 0; i < 70; ++i) Step();   // the pad is found
    }
    ~Rig() {
        Input::ResetForTests();
        motionsStick::ResetShared();
        Engine::Shutdown();
    }
    static void Stick(const char* name, Rect area, std::vector<const char*> names) {
        auto* stick = GameObject::Create(name)->AddComponent<motionsStick>();
        stick->effectiveArea = area;
        for (const char* n : names) stick->commands.push_back({n});
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
    // Two fingers pressed, then circling 40 px out from their press points.
    void Fingers(bool held) {
        const float a = static_cast<float>(frame) * 0.05f;
        for (int i = 0; i < 2; ++i) {
            Touch& t = touches[static_cast<std::size_t>(i)];
            t.fingerId = i;
            t.phase = frame == 0 ? TouchPhase::Began : TouchPhase::Moved;
            const float cx = i == 0 ? 320.0f : 960.0f;
            t.position = {cx + (frame == 0 ? 0.0f : 40.0f * std::cos(a)), 360.0f + (frame == 0 ? 0.0f : 40.0f * std::sin(a))};
        }
        if (held) Input::SetTouches(touches);
    }
    void PadInput() {
        Input::SetAxis("Joy1 Axis 6", 1.0f);
        Input::SetAxis("Joy1 Axis 1", std::sin(static_cast<float>(frame) * 0.1f));
        Input::SetAxis("Joy1 Axis 7", (frame / 30) % 2 == 0 ? 0.0f : -1.0f);
    }
};

void Frames(benchmark::State& state, bool held) {
    Rig rig;
    rig.shell->OnPress(true);
    auto frame = [&] {
        rig.Fingers(held);
        rig.PadInput();
        rig.Step();
        ++rig.frame;
    };
    for (int i = 0; i < 240; ++i) frame();
    const long long before = AllocationProbe::TotalAllocations();
    long long n = 0;
    for (auto _ : state) {
        frame();
        ++n;
    }
    state.counters["allocs_per_frame"] = n ? static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(n) : 0.0;
    state.counters["selected"] = motionsStick::stickActive ? 1.0 : 0.0;
    state.counters["connected"] = rig.pad->connected ? 1.0 : 0.0;
}

void HeldSticksAndPad(benchmark::State& state) { Frames(state, true); }
BENCHMARK(HeldSticksAndPad);

void PadRelayOnly(benchmark::State& state) { Frames(state, false); }
BENCHMARK(PadRelayOnly);

} // namespace

BENCHMARK_MAIN();
