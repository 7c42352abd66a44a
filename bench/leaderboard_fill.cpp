// The leaderboard's work per reply: reading a full 16-board "GetScore5" reply (25 rows a
// board), and filling pages of ten rows on the screen built from its template, once a page
// (the cost of one frame of the page filling) and all sixteen. Avatars come from the
// screen's cache, as after the first filling.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/LeaderboardContent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardView2.h"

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

struct Screen {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    LeaderBoardView2* view = nullptr;

    Screen() {
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        content::RegisterLeaderboardContent();
        auto* screen = engine::Instantiate(engine::Resources::LoadTemplate("DriftKingBoard"));
        view = screen->GetComponent<LeaderBoardView2>();
        view->replay = ReadScoreReply(FullReply());
        for (int t = 0; t < kLeaderboardTypes; ++t)
            for (const auto& record : *BoardRecords(*view->replay, static_cast<LeaderboardType>(t)))
                view->avatarImages[record.getGuid()] = LeaderBoardItemIcon::DefaultFace();
    }
    ~Screen() { engine::Engine::Shutdown(); }

    void Fill(int type) {
        const auto& tab = view->difficultyButtons[static_cast<std::size_t>(type)];
        view->loadScores(tab->offset.get(), BoardRecords(*view->replay, tab->lType));
    }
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

} // namespace
BENCHMARK_MAIN();
