// Costs of the in-house text core: translation lookups (cached, a full search of a
// 5,000-item table, a key not worth storing), the CSV loader over 1 MB, and a timer frame
// with 1,000 pending delays and 100 every-frame interval timers. Heap allocations per call
// come from the replaced global allocator.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "inhouse/CSVLoader.h"
#include "inhouse/InhouseTimerUtil.h"
#include "inhouse/Localization.h"

using namespace QVStandardExt;
using Localize::LanguageCode;
using Localize::Localization;

namespace {

// Fixture declared first in the benchmarks that need the engine. Time moves only in Step, and both
// ends reset the static timer and localization state, because benchmarks share one process.
struct Engine {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::LogSinkToken quiet;
    Engine() {
        engine::Logger::SetConsoleEnabled(false);
        engine::Engine::Init(clock);
        Utiles::TimerUtil::ResetForTests();
        Localization::ResetForTests();
    }
    ~Engine() {
        // Timers are dropped before the engine shuts down and without another Step:
        // BM_TimerFrame's callbacks refer to its local counter, whose life ends before this
        // destructor runs.
        Utiles::TimerUtil::ResetForTests();
        Localization::ResetForTests();
        engine::Engine::Shutdown();
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        engine::Engine::Step();
    }
};

// Registers the generated asset first and resets Localization after it, so that the instance
// fetched next is made with the new table in place.
Localization& BigTable() {
    std::string json = R"({"languages":["EN","AR"],"Items":[)";
    for (int i = 0; i < 5000; ++i)
        json += (i ? "," : "") + std::string(R"({"Key":"Item key )") + std::to_string(i) + R"(","Strings":["Text )" +
                std::to_string(i) + R"(","Arabic"]})";
    json += "]}";
    // The loader captures json by value, since it may be called after this function's local is
    // gone.
    engine::Resources::RegisterAsset("Localization", [json] { return std::make_shared<engine::TextAsset>(json); });
    Localization::ResetForTests();
    return *Localization::Instance();
}

// Runs f in a plain loop outside the timed one and averages: 250 allocations over 100 calls give
// 2.5. The count is process-wide, so allocations from other threads would be included.
template <class F>
double AllocationsPerCall(F&& f, int calls = 100) {
    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < calls; ++i) f();
    return static_cast<double>(AllocationProbe::TotalAllocations() - before) / calls;
}

void BM_GetStringCached(benchmark::State& state) {
    Engine e;
    Localization& table = BigTable();
    const std::string key = "Item key 4999";
    // Takes the first search, which has to reach the last item, out of the timing.
    table.GetStringImp(key, "", LanguageCode::EN, true);
    for (auto _ : state) benchmark::DoNotOptimize(table.GetStringImp(key, "", LanguageCode::EN, true));
    state.counters["allocs_per_call"] =
        AllocationsPerCall([&] { benchmark::DoNotOptimize(table.GetStringImp(key, "", LanguageCode::EN, true)); });
}
BENCHMARK(BM_GetStringCached);

// A key absent from the table with adding off: the whole list is searched each time, as a
// first lookup of the last item is.
void BM_GetStringFullSearch(benchmark::State& state) {
    Engine e;
    Localization& table = BigTable();
    const std::string key = "Not in the table";
    for (auto _ : state) benchmark::DoNotOptimize(table.GetStringImp(key, "", LanguageCode::EN, false));
}
BENCHMARK(BM_GetStringFullSearch);

void BM_GetStringNotLocalizable(benchmark::State& state) {
    Engine e;
    Localization& table = BigTable();
    const std::string key = "12 KM";
    table.GetStringImp(key, "", LanguageCode::EN, true);
    for (auto _ : state) benchmark::DoNotOptimize(table.GetStringImp(key, "", LanguageCode::EN, true));
}
BENCHMARK(BM_GetStringNotLocalizable);

void BM_CsvLoadAndRows(benchmark::State& state) {
    std::string content;
    // The size is tested before each whole row, so content ends less than one row past 1,048,576
    // bytes. The quoted field holds a comma that must not split it.
    for (int i = 0; content.size() < (1u << 20); ++i)
        content += "row" + std::to_string(i) + ",\"quoted, text\",plain field,42,\u0627\u0644\u0639\u0631\u0628\u064a\u0629\r\n";
    for (auto _ : state) {
        Utiles::CSVLoader csv;
        csv.Load(content, true);
        std::size_t fields = 0;
        // Every row is read, so splitting is timed whether the loader does it in Load or in
        // GetRow.
        for (int r = 0; r < csv.rowsCount(); ++r) fields += csv.GetRow(r).size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_CsvLoadAndRows)->Unit(benchmark::kMillisecond);

void BM_TimerFrame(benchmark::State& state) {
    Engine e;
    long long runs = 0;
    // At 1/60 s a frame, a delay of 1.0e6 s needs 60 million frames to come due, so these stay
    // pending.
    for (int i = 0; i < 1000; ++i) Utiles::TimerUtil::DelayCall(1.0e6f, [&] { ++runs; });
    for (int i = 0; i < 100; ++i) Utiles::TimerUtil::IntervalCall(0.0f, [&] { ++runs; });
    // The first frame after scheduling is left out of the timing.
    e.Step();
    for (auto _ : state) e.Step();
    benchmark::DoNotOptimize(runs);
    state.counters["allocs_per_frame"] = AllocationsPerCall([&] { e.Step(); });
}
BENCHMARK(BM_TimerFrame);

} // namespace

BENCHMARK_MAIN();
