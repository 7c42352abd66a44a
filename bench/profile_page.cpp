// The profile page's work: filling a statistics list of 80 rows (value read from the profile,
// text, colour), a cached avatar lookup with 1,000 players in the cache (the lookup walks the
// cache from its start; the benchmark asks for the last one), and frames of the open page
// after its warm-up with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/BenchStage.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "profile/StatsView.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

namespace {

const char* const kFields[] = {"FootballWinCount", "GoalsCount", "WallWalkPeriod", "AirTimeBest", "HotTrickCount"};

// Every server on a loopback port nobody listens on.
struct Game {
    bench_common::BenchStage stage;
    ~Game() {
        stage.Shutdown();
        GameData::ClearProfiles();
    }
    void Frame() { stage.Frame(); }
};

void BM_StatsFill80Rows(benchmark::State& state) {
    Game game;
    auto* list = engine::GameObject::Create("List");
    list->SetActive(false);
    auto* view = list->AddComponent<StatsView>();
    for (int i = 0; i < 80; ++i) {
        auto* row = engine::GameObject::Create("Row");
        row->transform()->SetParent(list->transform(), false);
        for (const char* part : {"nameLabel", "valueLabel"}) {
            auto* go = engine::GameObject::Create(part);
            go->transform()->SetParent(row->transform(), false);
            go->AddComponent<engine::UILabel>();
            go->AddComponent<UILabelDynamic>();
        }
        StatsView::Stat stat;
        stat.key = kFields[i % 5];
        stat.name = stat.key;
        stat.type = i % 5 == 2 || i % 5 == 3 ? PlayerPrefsWrapper::FloatType : PlayerPrefsWrapper::IntType;
        stat.roundToDecimal = stat.type == PlayerPrefsWrapper::FloatType;
        stat.statObject = row;
        view->allStats.push_back(stat);
    }
    GameData::Current()->WallWalkPeriod = 5400.0f;
    for (auto _ : state) view->FillRows();
}
BENCHMARK(BM_StatsFill80Rows)->Unit(benchmark::kMicrosecond);

void BM_CachedAvatarLookupOf1000(benchmark::State& state) {
    Game game;
    auto* service = engine::GameObject::Create("Avatars")->AddComponent<AvatarManager>();
    for (int i = 0; i < 1000; ++i) {
        auto request = std::make_shared<AvatarManager::AvatarRequest>();
        request->UserID = "player-" + std::to_string(i);
        request->Size = AvatarManager::AvatarSize::Small;
        request->Reply = PlayerInfoReply{};
        request->Done = true;
        service->requests.push_back(request);
    }
    const std::string last = "player-999";
    long long answers = 0;
    for (auto _ : state) AvatarManager::GetAvatar(last, [&](const std::string&, const auto&, auto) { ++answers; });
    game.Frame();
    state.counters["answered"] = static_cast<double>(answers) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CachedAvatarLookupOf1000)->Unit(benchmark::kNanosecond);

// Frames of the open page after its warm-up (update only): time and allocations per frame;
// with the statistics' scroller resting as well, to tell its share.
void RunPageFrames(benchmark::State& state, bool scrolling) {
    Game game;
    auto* page = GuiManager::SetGui(engine::Instantiate(engine::Resources::LoadTemplate("ProfilePage")), "");
    for (int i = 0; i < 600; ++i) game.Frame();   // filled, scrolling, the videos bar refreshed
    if (!scrolling) page->transform()->Find("StatisticsCamera")->gameObject()->SetActive(false);
    game.Frame();
    bench_common::CountFrames(state, [&] { game.Frame(); });
}

void BM_ProfilePageFrame(benchmark::State& state) { RunPageFrames(state, true); }
BENCHMARK(BM_ProfilePageFrame)->Unit(benchmark::kMicrosecond);
void BM_ProfilePageFrameListResting(benchmark::State& state) { RunPageFrames(state, false); }
BENCHMARK(BM_ProfilePageFrameListResting)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
