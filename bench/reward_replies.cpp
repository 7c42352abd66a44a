// Reading and grouping a pending-rewards reply of 300 rewards, 60 of them single-product club
// rewards to merge by kind, as the garage's checker does after each fetch.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Debug.h"
#include "profile/RewardsChecker.h"

namespace {

std::string Reply() {
    nlohmann::json list = nlohmann::json::array();
    const char* const clubs[] = {"ClubOwn", "ClubMemberXP", "ClubMemberDaily", "ClubEvent"};
    const char* const kinds[] = {"nos_5", "smoke_2", "effect_1"};
    for (int i = 0; i < 300; ++i) {
        const bool club = i % 5 == 0;
        nlohmann::json r = {{"Type", club ? clubs[i % 4] : (i % 2 ? "Daily" : "Score")},
                            {"ID", 1000 + i},
                            {"Name", "Competition " + std::to_string(i)},
                            {"Message", "You won the prize of round " + std::to_string(i)},
                            {"NumberOfWinners", 3},
                            {"Start", "2026-03-01"},
                            {"End", "2026-03-08"},
                            {"Now", "2026-03-09"},
                            {"ImageURL", ""},
                            {"AllCompetitionID", {i, i + 1}},
                            {"Error", ""}};
        r["Rewards"] = club ? nlohmann::json::array({kinds[i % 3]}) : nlohmann::json::array({"jqs_reaper", "coins_50", "gems_5"});
        list.push_back(r);
    }
    return nlohmann::json{{"WinRewards", list}, {"Error", ""}}.dump();
}

void BM_ReadAndGroupRewards(benchmark::State& state) {
    Debug::Enable = false;
    const std::string text = Reply();
    for (auto _ : state) {
        auto reply = ReadReplyText<RewardsChecker::RewardsReplay>(text);
        auto groups = RewardsChecker::GroupRewards(reply->WinRewards);
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_ReadAndGroupRewards)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
