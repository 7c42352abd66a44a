// Reading and grouping a pending-rewards reply of 300 rewards, 60 of them single-product club
// rewards to merge by kind, as the garage's checker does after each fetch; building a 20-card
// offers layout, and the small strip's frames while it steps on by itself.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/BenchStage.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/OfferGUI.h"
#include "profile/OfferManager.h"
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

// An engine on a manual clock with the game's templates and 20 offers, half without end.
struct OfferScene {
    bench_common::BenchStage stage;
    explicit OfferScene(bool drawn) : stage({.drawn = drawn, .serversNowhere = false}) {
        Debug::Enable = false;
        NetworkLobby::SetServerTime("1700000000000");
        OfferManager::AllOffers.clear();
        for (int i = 0; i < 20; ++i) {
            Offer offer;
            offer.offerId = "offer_" + std::to_string(i);
            offer.offerTitle = "Offer number " + std::to_string(i);
            offer.expiryTime = i % 2 ? "" : "1700086400000";
            OfferManager::AllOffers.push_back(offer);
        }
    }
    ~OfferScene() {
        OfferManager::ResetForTests();
        NetworkLobby::ResetServerTimeForTests();
        stage.Shutdown();
    }
    static OfferGUI* Build(const char* layout, bool small) {
        auto* root = engine::Instantiate(engine::Resources::LoadTemplate(layout));
        auto* gui = root->GetComponent<OfferGUI>();
        if (small) gui->SetupSmall(0);
        else gui->SetupBig(0);
        return gui;
    }
    void Frame() { stage.Frame(); }
};

void BM_BuildTwentyCardOfferLayout(benchmark::State& state) {
    OfferScene scene(false);
    for (auto _ : state) {
        OfferGUI* gui = OfferScene::Build("OfferBig", false);
        benchmark::DoNotOptimize(gui);
        state.PauseTiming();
        engine::DestroyImmediate(gui->gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTwentyCardOfferLayout)->Unit(benchmark::kMicrosecond);

// The small strip's frames after warm-up, stepping on every five seconds: heap allocations per frame.
void BM_SmallOfferStripFrames(benchmark::State& state) {
    OfferScene scene(true);
    OfferScene::Build("OfferSmall", true);
    for (int i = 0; i < 900; ++i) scene.Frame();   // laid out, glyphs cached, a few steps taken
    bench_common::CountFrames(state, [&] { scene.Frame(); });
}
BENCHMARK(BM_SmallOfferStripFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
