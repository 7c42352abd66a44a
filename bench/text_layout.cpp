// Text costs of the interface: translation lookups (plain and span keys), and wrapping,
// printing and measuring 2,000 characters with colour codes with the game's TrueType layout
// beside the engine's own. Heap allocations per call come from the replaced global allocator.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/UITrueTypeLayout.h"
#include "ui/Translations.h"
#include "ui/UITrueTypeFont.h"

namespace {

// Builds 500 rows in memory, registers them as the "Translations" asset and does one lookup, so
// reading the table falls outside the timed loops. For i = 7 the row is "Key7_,_English text
// 7_,_Arabic 7_,_Spanish 7_n_" and a line break.
void UseTable() {
    std::string table;
    for (int i = 0; i < 500; ++i) {
        const std::string n = std::to_string(i);
        table += "Key" + n + "_,_English text " + n + "_,_Arabic " + n + "_,_Spanish " + n + "_n_\n";
    }
    // The factory holds its own copy of the string, because the local one is gone once this
    // function returns.
    engine::Resources::RegisterAsset("Translations", [table] { return std::make_shared<engine::TextAsset>(table); });
    Translations::ResetForTests();
    Translations::Get("Key0", LanguageCode::EN);   // load once
}

// Reads a running total before and after a batch of calls and returns the average: 150 new
// allocations over 50 calls give 3.0. The total is not tied to f, so anything else that allocates
// meanwhile is counted too. calls is the divisor and must be above zero.
template <class F>
double AllocationsPerCall(F&& f, int calls = 50) {
    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < calls; ++i) f();
    return static_cast<double>(AllocationProbe::TotalAllocations() - before) / calls;
}

// The key string is built once before the loop, so the time holds the lookup and not the key's
// construction. Allocations are counted in a separate batch after timing.
void BM_TranslationsGetPlain(benchmark::State& state) {
    UseTable();
    const std::string key = "Key250";
    for (auto _ : state) benchmark::DoNotOptimize(Translations::Get(key, LanguageCode::EN));
    state.counters["allocs_per_call"] = AllocationsPerCall([&] { benchmark::DoNotOptimize(Translations::Get(key, LanguageCode::EN)); });
}
BENCHMARK(BM_TranslationsGetPlain);

void BM_TranslationsGetSpans(benchmark::State& state) {
    UseTable();
    // Three marked spans with loose text between them; the two _t spans name rows that UseTable
    // wrote.
    const std::string key = "_tKey12t_ _tKey400t_ Key7 _s12 / 40s_";
    for (auto _ : state) benchmark::DoNotOptimize(Translations::Get(key, LanguageCode::AR));
    state.counters["allocs_per_call"] = AllocationsPerCall([&] { benchmark::DoNotOptimize(Translations::Get(key, LanguageCode::AR)); });
}
BENCHMARK(BM_TranslationsGetSpans);

// 2,000 characters of words with a colour code every few words.
const std::string& Text() {
    // Built on the first call and shared afterwards. Layout's constructor asks for it first when
    // there is a font, so building it is not timed.
    static const std::string text = [] {
        std::string t;
        const char* words[] = {"drift", "garage", "[ff8800]nitro[-]", "soccer", "replay", "[00ff00]coins[-]", "club"};
        // Every 13th word ends a line. As 7 and 13 share no factor, the word at the line end
        // changes: "coins" at i = 12, "replay" at i = 25.
        for (int i = 0; t.size() < 2000; ++i) t += std::string(words[i % 7]) + (i % 13 == 12 ? "\n" : " ");
        // Trims the overshoot to an exact length. One round of seven words takes 66 characters, so
        // the loop stops at 2010 and the cut leaves the text ending in "[ff8800", an unclosed
        // colour code.
        t.resize(2000);
        return t;
    }();
    return text;
}

// The font and result lists for one benchmark. The font may be null, so each user checks it before
// timing; the text's characters are requested here, ahead of the measured calls.
struct Layout {
    std::shared_ptr<engine::Font> font = engine::Font::Default();
    std::vector<engine::Vector3> v;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color32> c;
    Layout() {
        if (!font) return;
        font->SetFontSize(20);
        font->RequestCharactersInTexture(Text() + "?)_-A", 0, engine::FontStyle::Normal);
    }
    // Clearing a vector keeps its capacity, so a repeated print can refill the lists without
    // growing them.
    void Clear() { v.clear(); uv.clear(); c.clear(); }
};

void BM_WrapText(benchmark::State& state) {
    Layout l;
    // SkipWithError only marks the run as failed; the return is what keeps the null font from
    // being used below.
    if (!l.font) { state.SkipWithError("no bundled font"); return; }
    auto run = [&] { return UITrueTypeFont::WrapText(l.font.get(), Text(), 20.0f, 0, true, engine::SymbolStyle::None, engine::FontStyle::Normal); };
    for (auto _ : state) benchmark::DoNotOptimize(run());
    state.counters["allocs_per_call"] = AllocationsPerCall([&] { benchmark::DoNotOptimize(run()); });
}
BENCHMARK(BM_WrapText)->Unit(benchmark::kMicrosecond);

void BM_Print(benchmark::State& state) {
    Layout l;
    if (!l.font) { state.SkipWithError("no bundled font"); return; }
    // The clearing belongs to the measured call, so each print starts from empty lists.
    auto run = [&] {
        l.Clear();
        UITrueTypeFont::Print(l.font.get(), Text(), l.v, l.uv, l.c, true, engine::SymbolStyle::None,
                              engine::TextAlignment::Center, engine::Color::white(), 400, engine::FontStyle::Normal);
    };
    run();   // the result lists keep their capacity
    for (auto _ : state) run();
    state.counters["allocs_per_call"] = AllocationsPerCall(run);
}
BENCHMARK(BM_Print)->Unit(benchmark::kMicrosecond);

void BM_CalculatePrintedSize(benchmark::State& state) {
    Layout l;
    if (!l.font) { state.SkipWithError("no bundled font"); return; }
    auto run = [&] { return UITrueTypeFont::CalculatePrintedSize(l.font.get(), Text(), true, engine::SymbolStyle::None, engine::FontStyle::Normal); };
    for (auto _ : state) benchmark::DoNotOptimize(run());
    state.counters["allocs_per_call"] = AllocationsPerCall([&] { benchmark::DoNotOptimize(run()); });
}
BENCHMARK(BM_CalculatePrintedSize)->Unit(benchmark::kMicrosecond);

// Passes the same text and settings as BM_WrapText, so the two times can be compared directly. The
// layout object is made once, outside the loop.
void BM_EngineWrapText(benchmark::State& state) {
    Layout l;
    if (!l.font) { state.SkipWithError("no bundled font"); return; }
    engine::EngineTrueTypeLayout engineLayout;
    auto run = [&] { return engineLayout.WrapText(*l.font, Text(), 20.0f, 0, true, engine::SymbolStyle::None, engine::FontStyle::Normal); };
    for (auto _ : state) benchmark::DoNotOptimize(run());
    state.counters["allocs_per_call"] = AllocationsPerCall([&] { benchmark::DoNotOptimize(run()); });
}
BENCHMARK(BM_EngineWrapText)->Unit(benchmark::kMicrosecond);

void BM_EnginePrint(benchmark::State& state) {
    Layout l;
    if (!l.font) { state.SkipWithError("no bundled font"); return; }
    engine::EngineTrueTypeLayout engineLayout;
    auto run = [&] {
        l.Clear();
        engineLayout.Print(*l.font, Text(), l.v, l.uv, l.c, true, engine::SymbolStyle::None, engine::TextAlignment::Center,
                           engine::Color::white(), 400, engine::FontStyle::Normal);
    };
    // Grows the result lists before timing, as BM_Print does, so neither side pays for it in the
    // loop.
    run();
    for (auto _ : state) run();
    state.counters["allocs_per_call"] = AllocationsPerCall(run);
}
BENCHMARK(BM_EnginePrint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
