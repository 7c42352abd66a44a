// Typing into the game's text field, one character per call as the toolkit delivers it, label
// wrap and update included. "OneLine200": a full one-line field of 200 characters (each new
// character is cut off again: append, cut, wrap, show the visible tail). "Unlimited10000": a
// multi-line field holding 10,000 characters, one character typed and one removed per
// iteration (counted as two). Counters: microseconds and heap allocations per character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "support/AllocationProbe.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace {

using namespace engine;

// Owns an engine session with one selected, already filled text field. The benchmarks then call
// OnInput directly and run no further engine frames, so the time is that of the input handling
// itself.
struct TypingField {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    UIInputDynamic* field = nullptr;

    // A maxChars of 0 stands for no limit, as the 10,000 character case uses it. The field and its
    // label must agree on oneLine: it sets both the label's line count and the field's
    // isMultiLine.
    TypingField(int maxChars, bool oneLine, int filled) {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        auto* go = GameObject::Create("Field");
        // Inactive until the label and the limits are set, so the field does not become active
        // half configured.
        go->SetActive(false);
        auto* labelGo = GameObject::Create("Label");
        labelGo->transform()->SetParent(go->transform(), false);
        labelGo->transform()->SetLocalScale(Vector3(12, 12, 1));
        auto* label = labelGo->AddComponent<UILabel>();
        label->SetFont(UIFont::BuiltIn());
        label->SetLineWidth(600);
        label->SetMaxLineCount(oneLine ? 1 : 0);
        labelGo->AddComponent<UILabelDynamic>();
        field = go->AddComponent<UIInputDynamic>();
        field->maxChars = maxChars;
        field->isMultiLine = !oneLine;
        go->SetActive(true);
        // The field is selected before the text is sent, as it would be when a user types into it.
        UICamera::SetSelectedObject(go);
        std::string text;
        // Words of six letters, so wrapping finds places to break: the text starts "abcdef hijklm
        // o", with spaces at positions 6 and 13, where i % 7 is 6.
        for (int i = 0; i < filled; ++i) text += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26);
        // The filling goes in as one call and is followed by a frame, so neither is part of the
        // measured typing.
        field->OnInput(text);
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
    ~TypingField() { Engine::Shutdown(); }
};

// Turns totals into values per character: 0.01 s for 2000 characters gives 0.01 * 1e6 / 2000 = 5
// microseconds. A count of zero is replaced by 1 to avoid the division by zero.
void Report(benchmark::State& state, long long characters, long long allocations, double seconds) {
    const double n = characters > 0 ? static_cast<double>(characters) : 1.0;
    state.counters["us_per_char"] = seconds * 1e6 / n;
    state.counters["allocs_per_char"] = static_cast<double>(allocations) / n;
}

void BM_OneLine200(benchmark::State& state) {
    // The field starts exactly at its limit, so its length stays at 200 and an iteration costs the
    // same late in the run as early on.
    TypingField f(200, true, 200);
    const std::string typed = "k";
    for (int i = 0; i < 100; ++i) f.field->OnInput(typed);   // warm-up
    const long long before = AllocationProbe::TotalAllocations();
    // A clock of its own is used because the library reports time per iteration, while the counter
    // is per character.
    const auto start = std::chrono::steady_clock::now();
    long long characters = 0;
    for (auto _ : state) {
        f.field->OnInput(typed);
        ++characters;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Report(state, characters, AllocationProbe::TotalAllocations() - before, took.count());
}
BENCHMARK(BM_OneLine200)->Unit(benchmark::kMicrosecond);

void BM_Unlimited10000(benchmark::State& state) {
    TypingField f(0, false, 10000);
    // The backspace removes what was just typed, so the text does not grow with the number of
    // iterations.
    const std::string typed = "k", erase = "\b";
    for (int i = 0; i < 10; ++i) {
        f.field->OnInput(typed);
        f.field->OnInput(erase);
    }
    const long long before = AllocationProbe::TotalAllocations();
    const auto start = std::chrono::steady_clock::now();
    long long characters = 0;
    for (auto _ : state) {
        f.field->OnInput(typed);
        f.field->OnInput(erase);
        // Typing and erasing count as one character each, so the result is the mean of the two.
        characters += 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Report(state, characters, AllocationProbe::TotalAllocations() - before, took.count());
    // Checks that the pairs really cancelled out. If one of the two inputs had been ignored, the
    // length would have changed, the timing would describe another case and the run is marked as
    // failed.
    if (f.field->text().size() != 10000) state.SkipWithError("the field lost its text");
}
BENCHMARK(BM_Unlimited10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
