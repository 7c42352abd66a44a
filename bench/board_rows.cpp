// The leaderboard extras per frame and per reply: frames of the cone challenge's board with ten
// rows and of the competition board with fifty rows after their warm-up (time and heap
// allocations per frame, target 0), rendering a cone reply of three lists of 100 records, and
// one friend-list pass of the score board over nine lists of 100 records.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/BenchStage.h"
#include "content/Content.h"
#include "core/ConfigFile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "rankings/CompetitionBoard.h"
#include "rankings/LeaderBoardView.h"
#include "rankings/LeaderBoardView2.h"
#include "social/ChatManager.h"
#include "support/AllocationProbe.h"
#include "ui/GuiManager.h"

namespace {

nlohmann::json ConeList(int n, int offset) {
    auto list = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"name", "Cone driver " + std::to_string(i + offset)},
                        {"score", 1000 - i},
                        {"guid", "player-" + std::to_string(i + offset)},
                        {"country_code", i % 2 ? "US" : "DE"}});
    return list;
}

std::string ConeReply(int rows) {
    return nlohmann::json{{"succeed", true},          {"easy_rank", 3},          {"medium_rank", 4},
                          {"hard_rank", 5},            {"easy_scores", ConeList(rows, 0)},
                          {"medium_scores", ConeList(rows, 1000)}, {"hard_scores", ConeList(rows, 2000)}}
               .dump() +
           "\n";
}

Get_competition_2Reply Competition(int rows) {
    Get_competition_2Reply reply;
    reply.Detail.ID = 1;
    reply.Detail.Start = "1";
    reply.Detail.End = "9999999999999";
    reply.Now = "1767225600000";
    for (int i = 0; i < rows; ++i)
        reply.Top.push_back({"Racer " + std::to_string(i), 5000 - i, "racer-" + std::to_string(i), "US", "", ""});
    return reply;
}

// Every server on a loopback port nobody listens on: polls fail at once.
using Stage = bench_common::BenchStage;
using bench_common::CountFrames;


void BM_ConeBoardFrame10Rows(benchmark::State& state) {
    Stage stage;
    auto* screen = GuiManager::SetGui("ConeChallengeBoard", "");
    auto* view = screen->GetComponentInChildren<LeaderBoardView>();
    for (int i = 0; i < 5; ++i) stage.Frame();
    view->StopRoutine("DoFill");
    view->downloadedScoresText = ConeReply(10);
    view->DoFilling();
    for (int i = 0; i < 600; ++i) stage.Frame();   // rows in place, glyphs cached
    CountFrames(state, [&] { stage.Frame(); });
}
BENCHMARK(BM_ConeBoardFrame10Rows)->Unit(benchmark::kMicrosecond);

void BM_CompetitionBoardFrame50Rows(benchmark::State& state) {
    Stage stage;
    auto* screen = GuiManager::SetGui("CompetitionBoard", "");
    auto* board = screen->GetComponentInChildren<CompetitionBoard>(true);
    board->Current = Competition(50);
    board->AllCompetitionID = {1};
    for (int i = 0; i < 5; ++i) stage.Frame();
    board->StopAllRoutines();
    board->CancelInvoke();
    for (int i = 0; i < 1200; ++i) stage.Frame();   // fifty rows slid into place
    CountFrames(state, [&] { stage.Frame(); });
}
BENCHMARK(BM_CompetitionBoardFrame50Rows)->Unit(benchmark::kMicrosecond);

void BM_RenderConeReply3x100(benchmark::State& state) {
    Stage stage;
    auto* screen = GuiManager::SetGui("ConeChallengeBoard", "");
    auto* view = screen->GetComponentInChildren<LeaderBoardView>();
    stage.Frame();
    view->StopRoutine("DoFill");
    view->downloadedScoresText = ConeReply(100);
    const char* const difficulties[] = {"Easy", "Medium", "Hard"};
    int d = 0;
    view->DoFilling();
    for (auto _ : state) {
        // Each pass renders a list of 100 records onto the rows the last one left.
        view->SetDifficulty(difficulties[d]);
        d = (d + 1) % 3;
    }
}
BENCHMARK(BM_RenderConeReply3x100)->Unit(benchmark::kMicrosecond);

// Counts the friend-list calls without keeping them.
class CountingChatClient : public ChatClient {
public:
    long long calls = 0;
    void AddFriends(const std::vector<std::string>&) override { ++calls; }
    void RemoveFriends(const std::vector<std::string>&) override { ++calls; }
};

void BM_CheckFriends9x100(benchmark::State& state) {
    Stage stage;
    auto* screen = GuiManager::SetGui("DriftKingBoard", "");
    auto* view = screen->GetComponentInChildren<LeaderBoardView2>();
    stage.Frame();
    ChatManager chat;
    auto client = std::make_shared<CountingChatClient>();
    chat.chatClient = client;
    ChatManager::Instance = &chat;
    ScoreReplay replay;
    int n = 0;
    for (auto* list : {&replay.overall_scores, &replay.country_scores, &replay.day_scores, &replay.like_scores,
                       &replay.month_scores, &replay.goal_scores, &replay.easy_scores, &replay.medium_scores,
                       &replay.hard_scores})
        for (int i = 0; i < 100; ++i, ++n) {
            ScoreRecord record;
            record.guid = "player-" + std::to_string(n % 450);   // half the ids on two boards
            list->push_back(record);
        }
    view->replay = replay;
    for (auto _ : state) {
        // Every pass meets all of them as new.
        view->friends.clear();
        view->checkFriends();
    }
    ChatManager::Instance = nullptr;
    state.counters["friends"] = static_cast<double>(view->friends.size());
}
BENCHMARK(BM_CheckFriends9x100)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
