// The social screens' lists: reading a friends' scores reply of 1,000 friends (with the
// allocations per friend), one frame of the friends' scores list's drag over 1,000 items in
// six rows and a spare (no row changing its item: no allocation after warm-up), and one page
// of the invite tab's 28 rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "social/FacebookInviteUI.h"
#include "social/FacebookLeaderboardUI.h"
#include "social/FacebookUtil.h"
#include "support/AllocationProbe.h"
#include "ui/UICheckboxDynamic.h"

namespace {

// Measures three operations behind the social lists: parsing a scores reply, dragging a long list
// over a few reused rows, and filling a page of invite rows. The inputs are generated from a
// count, so names, ids and scores are the same on every run. The two screen benchmarks build their
// rows by hand under a live Engine and step it once before calling the list's methods directly;
// the parsing one needs no engine. Allocations are read right around the measured calls and
// summed, which leaves out the benchmark's own work.
std::string ScoresReply(int n) {
    auto data = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        data.push_back({{"score", 100000 - i}, {"user", {{"name", "Friend number " + std::to_string(i)}, {"id", std::to_string(100000000000000LL + i)}}}});
    return nlohmann::json{{"data", data}}.dump();
}

FacebookFriendList People(int n) {
    FacebookFriendList out;
    // Ids start at 1000 and are unique within a list: People(1000) yields "1000" to "1999".
    for (int i = 0; i < n; ++i) out.push_back(MakeFacebookFriend(std::to_string(1000 + i), "Person " + std::to_string(i), i));
    return out;
}

// Declared first in a benchmark, so the engine is running before any object is created. The clock
// is never advanced here.
struct Engine {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    Engine() { engine::Engine::Init(clock); }
    ~Engine() { engine::Engine::Shutdown(); }
};

void BM_ReadScores1000(benchmark::State& state) {
    // Built once outside the loop, so producing the JSON text is neither timed nor counted.
    const std::string text = ScoresReply(1000);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::ThreadAllocations();
        auto list = FBUtil::DeserializeScores(text);
        allocations += AllocationProbe::ThreadAllocations() - before;
        benchmark::DoNotOptimize(list);
    }
    // The 1000 must match the count given to ScoresReply above, or the figure per friend is wrong.
    state.counters["allocs_per_friend"] = static_cast<double>(allocations) / static_cast<double>(state.iterations()) / 1000.0;
}
BENCHMARK(BM_ReadScores1000)->Unit(benchmark::kMicrosecond);

void BM_DragFrame1000(benchmark::State& state) {
    Engine e;
    engine::GameObject* go = engine::GameObject::Create("List");
    auto* list = go->AddComponent<FacebookLeaderboardUI>();
    list->rowsCount = 6;
    list->cellSize = {900.0f, 72.0f};
    engine::GameObject* rows = engine::GameObject::Create("Rows");
    rows->transform()->SetParent(go->transform());
    list->scrollingObj = rows->transform();
    list->facebookFriends = People(1000);
    // Seven rows for a rowsCount of 6: the spare covers the moment when a partly scrolled list
    // shows two cut-off rows.
    for (int k = 0; k < 7; ++k) {
        engine::GameObject* r = engine::GameObject::Create("Row" + std::to_string(k));
        r->transform()->SetParent(rows->transform());
        r->AddComponent<engine::UIBoxCollider>();
        auto* row = r->AddComponent<FacebookFriendLeaderboardUI>();
        row->nameLabel = engine::GameObject::Create("Name")->AddComponent<engine::UILabel>();
        row->scoreLabel = engine::GameObject::Create("Score")->AddComponent<engine::UILabel>();
        row->face = engine::GameObject::Create("Face")->AddComponent<engine::UITexture>();
        row->backTexture = engine::GameObject::Create("Back");
    }
    engine::Engine::Step();
    // Matches the 1000 people assigned above; keep the two equal.
    list->count = 1000;
    // 40.5 cells of 72 make 2916 units, so the list rests half a cell from the nearest boundary.
    // The one-unit drags below stay far inside that margin of 36.
    list->Drag(0.0f, 72.0f * 40.5f);
    list->Drag(0.0f, 0.0f);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::ThreadAllocations();
        list->Drag(0.0f, 1.0f);   // within the cell: the rows keep their items
        // Undoes the drag before it, so the position does not creep over a cell boundary however
        // many iterations run.
        list->Drag(0.0f, -1.0f);
        allocations += AllocationProbe::ThreadAllocations() - before;
    }
    // Halved because an iteration makes two drags, each standing for one frame. The reported time
    // is not halved and covers both.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations()) / 2.0;
}
BENCHMARK(BM_DragFrame1000)->Unit(benchmark::kNanosecond);

void BM_InvitePage28(benchmark::State& state) {
    Engine e;
    engine::GameObject* tab = engine::GameObject::Create("InviteTab");
    auto* invite = tab->AddComponent<FacebookInviteUI>();
    invite->prevButton = engine::GameObject::Create("Prev");
    invite->nextButton = engine::GameObject::Create("Next");
    invite->pageLabel = engine::GameObject::Create("Page")->AddComponent<engine::UILabel>();
    for (int k = 0; k < 28; ++k) {
        engine::GameObject* r = engine::GameObject::Create("Row" + std::to_string(k));
        r->transform()->SetParent(tab->transform());
        auto* row = r->AddComponent<FacebookFriendItemUI>();
        row->name = engine::GameObject::Create("Name")->AddComponent<engine::UILabel>();
        auto* box = r->AddComponent<UICheckboxDynamic>();
        box->useDefault = false;
        row->checkbox = box;
        invite->friendsUI.emplace_back(row);
    }
    engine::Engine::Step();
    // More people than the 28 rows, so there is a second page to turn to; at 28 a page it holds
    // the remaining 12.
    invite->invitableFriends = People(40);
    int page = 0;
    for (auto _ : state) {
        invite->currentPage = page;
        invite->showFriends(&invite->invitableFriends);
        // Alternates 0, 1, 0, 1, so each call shows a different page from the last and the time is
        // an average over both.
        page = 1 - page;
    }
}
BENCHMARK(BM_InvitePage28)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
