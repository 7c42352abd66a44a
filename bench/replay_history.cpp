// The top replays page's work: reading a 50-entry "get_top_replays.jsp" reply with 300 x 120
// thumbnails (per entry), filling its 50 rows the first time (the thumbnails decoded then,
// whole milliseconds) and once they are cached (per row, with the heap allocations of one
// UpdateItems of the seven pooled rows).
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/BenchStage.h"
#include "core/Base64Bytes.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "replay/MatchHistoryGUI.h"
#include "replay/ReplayData.h"
#include "replay/ReplayLeaderboard.h"
#include "support/AllocationProbe.h"
#include "ui/GuiManager.h"

namespace {

constexpr int kEntries = 50;

std::string Reply() {
    engine::Picture p{300, 120, std::vector<std::uint8_t>(300 * 120 * 4)};
    for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>((i * 13) ^ (i >> 9));
    const auto jpeg = engine::ImageCodec::EncodeJPG(p);
    const std::string thumb = Base64Bytes::Encode(std::span<const std::uint8_t>(jpeg));
    auto list = nlohmann::json::array();
    for (int i = 0; i < kEntries; ++i)
        list.push_back({{"name", "Replay " + std::to_string(i)}, {"userName", "Driver " + std::to_string(i)},
                        {"userId", "player-" + std::to_string(i)}, {"likes", 100 - i}, {"replay_thumbnail", thumb},
                        {"replay_hash", -1000 * i}, {"replay_like", i % 2}, {"replayName", "Replay " + std::to_string(i)},
                        {"arenaName", "Test Track"}, {"mode", "SingleBFG"}, {"date", 46380.5 - i}, {"period", 30 + i},
                        {"fileSize", 35840 + i}});
    return nlohmann::json({{"replaies", list}, {"error", ""}}).dump();
}

// Every server on a loopback port nobody listens on.
struct Page {
    bench_common::BenchStage stage;
    ReplayLeaderboard* page = nullptr;

    Page() {
        GuiManager::SetGui(MatchHistoryGUI::kScreen, "");
        for (int i = 0; i < 3; ++i) Frame();
        MatchHistoryGUI::instance->OnTabClicked(MatchHistoryGUI::instance->leaderboardTab.get());
        for (int i = 0; i < 3; ++i) Frame();
        page = ReplayLeaderboard::instance.get();
        page->StopAllRoutines();   // the page's own request is not measured
    }
    void Frame() { stage.Frame(); }
    // Every row of the list shown once, scrolled through from the top.
    void FillAll() {
        for (int first = 0; first < kEntries; first += 5) page->UpdateItems(first);
    }
};

void BM_ReplyParse(benchmark::State& state) {
    const std::string text = Reply();
    for (auto _ : state) {
        auto reply = ReadReplaiesData(text);
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
    state.counters["reply_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReplyParse)->Unit(benchmark::kMicrosecond);

void BM_FillFirstTime(benchmark::State& state) {
    Page page;
    const auto reply = ReadReplaiesData(Reply());
    for (auto _ : state) {
        state.PauseTiming();
        page.page->replaies = reply->replaies;   // thumbnails not decoded yet
        state.ResumeTiming();
        page.FillAll();
    }
}
BENCHMARK(BM_FillFirstTime)->Unit(benchmark::kMillisecond);

void BM_FillCached(benchmark::State& state) {
    Page page;
    page.page->replaies = ReadReplaiesData(Reply())->replaies;
    page.FillAll();   // thumbnails decoded and kept
    long long calls = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        page.FillAll();
        calls += kEntries / 5;
    }
    state.counters["allocs_per_UpdateItems"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(calls ? calls : 1);
    state.SetItemsProcessed(calls * 7);   // rows filled
}
BENCHMARK(BM_FillCached)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
