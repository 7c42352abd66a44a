// The leaderboard's work per reply: reading a full 16-board "GetScore5" reply (25 rows a
// board), and filling pages of ten rows on the screen built from its template, once a page
// (the cost of one frame of the page filling) and all sixteen. Avatars come from the
// screen's cache, as after the first filling. "BoardFrameCpu1280" draws the filled page (ten
// rows of the full reply) into the 1280 x 720 screen with the CPU renderer, frame after frame;
// "BoardFrameUpdateOnly" runs the same frames without drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/BenchStage.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardView2.h"
#include "ui/GuiManager.h"

namespace {

const char* const kBoards[] = {"easy_scores", "medium_scores", "hard_scores", "multi_scores", "overall_scores",
                               "country_scores", "day_scores", "week_scores", "month_scores", "competition_scores",
                               "like_scores", "goal_scores", "friends_scores", "week_friends_scores",
                               "week_country_scores"};

std::string FullReply() {
    nlohmann::json j = {{"succeed", true}, {"rank", 12}, {"country_code", "US"}};
    int b = 0;
    for (const char* key : kBoards) {
        auto rows = nlohmann::json::array();
        for (int i = 0; i < 25; ++i)
            rows.push_back({{"name", "Driver number " + std::to_string(i * 7 + b)},
                            {"score", 100000 - i * 37},
                            {"guid", "player-" + std::to_string(i * 7 + b) + "_#$_com.tavrosk.brimhalt"},
                            {"facebookID", ""},
                            {"country_code", i % 3 ? "US" : "DE"}});
        j[key] = rows;
        ++b;
    }
    return j.dump() + "\n";
}

// The board's poll fails at once: every server points nowhere.
struct Screen {
    bench_common::BenchStage stage;
    LeaderBoardView2* view = nullptr;

    explicit Screen(bool drawn = false) : stage({.drawn = drawn}) {
        auto* screen = GuiManager::SetGui("DriftKingBoard", "");
        view = screen->GetComponent<LeaderBoardView2>();
        view->replay = ReadScoreReply(FullReply());
        for (int t = 0; t < kLeaderboardTypes; ++t)
            for (const auto& record : *BoardRecords(*view->replay, static_cast<LeaderboardType>(t)))
                view->avatarImages[record.getGuid()] = LeaderBoardItemIcon::DefaultFace();
    }
    void Fill(int type) {
        const auto& tab = view->difficultyButtons[static_cast<std::size_t>(type)];
        view->loadScores(tab->offset.get(), BoardRecords(*view->replay, tab->lType));
    }
    void Frame() { stage.Frame(); }
};

void BM_ReadFullReply(benchmark::State& state) {
    const std::string text = FullReply();
    for (auto _ : state) {
        auto replay = ReadScoreReply(text);
        benchmark::DoNotOptimize(replay);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["reply_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadFullReply)->Unit(benchmark::kMicrosecond);

void BM_FillOnePage(benchmark::State& state) {
    Screen screen;
    int type = 0;
    for (auto _ : state) {
        screen.Fill(type);
        type = (type + 1) % kLeaderboardTypes;
    }
}
BENCHMARK(BM_FillOnePage)->Unit(benchmark::kMicrosecond);

void BM_FillSixteenPages(benchmark::State& state) {
    Screen screen;
    for (auto _ : state)
        for (int t = 0; t < kLeaderboardTypes; ++t) screen.Fill(t);
}
BENCHMARK(BM_FillSixteenPages)->Unit(benchmark::kMicrosecond);

// Frames of the filled page after its warm-up: time per frame, and the heap allocations per
// frame with the number of frames that allocated at all.
void RunBoardFrames(benchmark::State& state, bool drawn) {
    Screen screen(drawn);
    for (int i = 0; i < 30; ++i) screen.Frame();   // the screen starts and fails its first poll
    screen.view->StopRoutine("DoFill");
    for (int t = 0; t < kLeaderboardTypes; ++t) screen.Fill(t);
    for (int i = 0; i < 120; ++i) screen.Frame();  // pages laid out, pictures and glyphs cached
    // The competition's countdown changes its text once a second; other frames should not allocate.
    bench_common::CountFrames(state, [&] { screen.Frame(); });
}

void BM_BoardFrameCpu1280(benchmark::State& state) { RunBoardFrames(state, true); }
BENCHMARK(BM_BoardFrameCpu1280)->Unit(benchmark::kMillisecond);

// The same frames with drawing off: what the page's update costs apart from the rasteriser.
void BM_BoardFrameUpdateOnly(benchmark::State& state) { RunBoardFrames(state, false); }
BENCHMARK(BM_BoardFrameUpdateOnly)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
