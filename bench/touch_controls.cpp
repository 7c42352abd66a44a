// The on-screen driving controls, drawing off. "StickDragStep" and "WheelDragStep": one drag
// step called as the event camera does, the touch point moving; "HeldStick" and
// "TurningWheel": one engine frame with a finger down and moving (the event camera's raycast,
// the control's step and its frame step); "LayoutFixAuthored" and "LayoutFixCustom": one
// UILayout::fix with three authored layouts, and with a stored custom layout (its JSON read).
// Frame benchmarks report heap allocations per frame after warm-up; "HeldBoxOnly" and
// "TurningBoxOnly" are the same frames with the control switched off (the input's and the
// event camera's share).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UITexture.h"
#include "support/AllocationProbe.h"
#include "tests/engine/UiTestRig.h"
#include "ui/UIJoystick.h"
#include "ui/UILayout.h"
#include "ui/UISteering.h"

namespace {

using namespace engine;

// A running engine with a stick on the left, a wheel on the right and a placed layout. The raw
// pointers refer to components in the scene and must not be used after the Rig is gone. The scene
// is held by pointer so that its creation can wait for Engine::Init.
struct Rig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<uitest::Scene> ui;
    UIJoystick* stick = nullptr;
    UISteering* wheel = nullptr;
    UILayout* layout = nullptr;

    Rig() {
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        ui = std::make_unique<uitest::Scene>();
        // The benchmark fingers pass this distance on their first move: the stick's goes from the
        // centre to a circle of radius 30, the wheel's moves about 8.7 along its circle.
        ui->events->touchDragThreshold = 4.0f;
        GameObject* area = uitest::Scene::Child(ui->root, "Stick", {-300, 0, 0}, {1, 1, 1});
        // The two control boxes are 300 wide and their centres lie 600 apart, so they do not
        // overlap, and the circling fingers stay within their own box.
        area->AddComponent<UIBoxCollider>()->size = Vector3(300, 300, 0);
        GameObject* base = uitest::Scene::Child(area, "Base", {}, {1, 1, 1});
        auto* plate = uitest::Scene::Button(base, "Plate", {}, {80, 80}, 1, false);
        GameObject* knob = uitest::Scene::Child(base, "Knob", {}, {1, 1, 1});
        auto* cap = uitest::Scene::Button(knob, "Cap", {}, {30, 30}, 2, false);
        stick = area->AddComponent<UIJoystick>();
        stick->target = knob->transform();
        stick->normalize = true;
        stick->widgetsToFade = {plate, cap};
        stick->widgetsToCenter = {base->transform()};

        GameObject* wheelArea = uitest::Scene::Child(ui->root, "Wheel", {300, 0, 0}, {1, 1, 1});
        wheelArea->AddComponent<UIBoxCollider>()->size = Vector3(300, 300, 0);
        auto* picture = uitest::Scene::Button(wheelArea, "Picture", {}, {200, 200}, 1, false);
        wheel = wheelArea->AddComponent<UISteering>();
        wheel->target = picture->transform();
        wheel->centerOnPress = false;
        wheel->widgetsToFade = {picture};

        GameObject* placed = uitest::Scene::Child(ui->root, "Placed", {}, {1, 1, 1});
        placed->AddComponent<UIBoxCollider>();
        layout = placed->AddComponent<UILayout>();
        // Each entry's x position repeats its aspect (1.5, 1.333 and 1.778), which keeps the three
        // layouts distinct.
        for (float aspect : {1.5f, 4.0f / 3.0f, 16.0f / 9.0f})
            layout->layouts.push_back({aspect, Vector3(aspect, 0, 0), Quaternion::identity(), Vector3::one()});
        layout->customLayoutKey = "CustomLayout_Placed";
        // Runs one frame with all fields set, before a benchmark calls a control directly.
        Step();
    }
    // Touches and preferences are shared by the whole process. Without clearing them, a held
    // finger or the JSON from LayoutFixCustom would carry over into the next Rig. The clock and
    // scene members are destroyed after this body, so they outlast Shutdown.
    ~Rig() {
        Input::ResetForTests();
        PlayerPrefs::DeleteAll();
        Engine::Shutdown();
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
    // Turns a point measured from the centre of a 1280 x 720 screen into screen coordinates:
    // (-300, 0) becomes (340, 360), the stick centre that StickDragStep writes out.
    static Touch At(Vector2 p, TouchPhase phase) {
        return uitest::MakeTouch(640.0f + p.x, 360.0f + p.y, phase);
    }
};

// A point circling the centre c at radius r, one step of `degrees` per call.
struct Circler {
    Vector2 c;
    float r;
    float degrees;
    float a = 0.0f;
    // The angle starts straight above the centre and is advanced before use, so the first point is
    // already one step on. With centre (340, 360), radius 30 and 7 degrees it is about (343.7,
    // 389.8).
    Vector2 Next() {
        a += degrees * 3.14159265f / 180.0f;
        return {c.x + r * std::sin(a), c.y + r * std::cos(a)};
    }
};

// Runs 240 untimed frames, four seconds of engine time, then counts allocations over the timed
// ones. each runs before the step so that the frame sees the new touch; whatever it allocates is
// counted as well.
template <class Each>
void Frames(benchmark::State& state, Rig& rig, Each each) {
    for (int i = 0; i < 240; ++i) {
        each();
        rig.Step();
    }
    const long long before = AllocationProbe::TotalAllocations();
    long long n = 0;
    for (auto _ : state) {
        each();
        rig.Step();
        ++n;
    }
    // The guard covers a loop that ran no iterations.
    state.counters["allocs_per_frame"] = n ? static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(n) : 0.0;
}

void StickDragStep(benchmark::State& state) {
    Rig rig;
    // No event camera delivers these calls, so the shared touch state is filled in by hand before
    // OnPress.
    UICamera::currentCamera = rig.ui->camera;
    UICamera::lastTouchPosition = {340, 360};
    rig.stick->OnPress(true);
    Circler finger{{340, 360}, 30, 7};
    for (auto _ : state) {
        const Vector2 p = finger.Next();
        UICamera::lastTouchPosition = p;
        // The delta stays the same on each call; the movement is in lastTouchPosition.
        rig.stick->OnDrag({1, 1});
        benchmark::DoNotOptimize(rig.stick->position);
    }
}
BENCHMARK(StickDragStep);

void WheelDragStep(benchmark::State& state) {
    Rig rig;
    UICamera::currentCamera = rig.ui->camera;
    // The press lies at the top of the finger's circle, where its angle is zero, so the first drag
    // turns on from there by 5 degrees.
    UICamera::lastTouchPosition = {940, 460};
    rig.wheel->OnPress(true);
    Circler finger{{940, 360}, 100, 5};
    for (auto _ : state) {
        UICamera::lastTouchPosition = finger.Next();
        rig.wheel->OnDrag({1, 1});
        benchmark::DoNotOptimize(rig.wheel->tempAngle);
    }
}
BENCHMARK(WheelDragStep);

void HeldStick(benchmark::State& state) {
    Rig rig;
    // The touch begins in a frame of its own; the later frames only move it.
    Input::SetTouches({Rig::At({-300, 0}, TouchPhase::Began)});
    rig.Step();
    Circler finger{{-300, 0}, 30, 7};
    Frames(state, rig, [&] { Input::SetTouches({Rig::At(finger.Next(), TouchPhase::Moved)}); });
}
BENCHMARK(HeldStick);

void TurningWheel(benchmark::State& state) {
    Rig rig;
    Input::SetTouches({Rig::At({300, 100}, TouchPhase::Began)});
    rig.Step();
    Circler finger{{300, 0}, 100, 5};
    Frames(state, rig, [&] { Input::SetTouches({Rig::At(finger.Next(), TouchPhase::Moved)}); });
}
BENCHMARK(TurningWheel);

// The same finger over the stick's box with the stick switched off: the event camera's share.
void HeldBoxOnly(benchmark::State& state) {
    Rig rig;
    // Only the control is disabled. Its box collider stays, so the raycast still has something to
    // hit, and the difference from HeldStick is the control's own share.
    rig.stick->SetEnabled(false);
    Input::SetTouches({Rig::At({-300, 0}, TouchPhase::Began)});
    rig.Step();
    Circler finger{{-300, 0}, 30, 7};
    Frames(state, rig, [&] { Input::SetTouches({Rig::At(finger.Next(), TouchPhase::Moved)}); });
}
BENCHMARK(HeldBoxOnly);

void TurningBoxOnly(benchmark::State& state) {
    Rig rig;
    rig.wheel->SetEnabled(false);
    Input::SetTouches({Rig::At({300, 100}, TouchPhase::Began)});
    rig.Step();
    Circler finger{{300, 0}, 100, 5};
    Frames(state, rig, [&] { Input::SetTouches({Rig::At(finger.Next(), TouchPhase::Moved)}); });
}
BENCHMARK(TurningBoxOnly);

void LayoutFixAuthored(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.layout->fix();
}
BENCHMARK(LayoutFixAuthored)->Unit(benchmark::kMicrosecond);

void LayoutFixCustom(benchmark::State& state) {
    Rig rig;
    // Stored under the layout's own key before timing. The array has ten numbers, as many as an
    // authored layout's position, rotation and scale together (3 + 4 + 3).
    PlayerPrefs::SetString(rig.layout->customLayoutKey, R"({"transform":[12.5,-40.0,0.0,0.0,0.0,0.0,1.0,3.0,3.0,1.0]})");
    for (auto _ : state) rig.layout->fix();
}
BENCHMARK(LayoutFixCustom)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
