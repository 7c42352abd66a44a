// The inbox's list pages over 500 contacts. "Rule/<page>": the page's selection rule over the
// whole list (us). "Refresh/<page>": re-ordering the page's contacts and binding its rows (us).
// "UpdateItems": binding ten rows (ns). "OpenPageFrame": one frame of the friends page with ten
// rows over 500 contacts after warm-up (ns per frame, allocations per frame; target 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "social/FriendsPage.h"
#include "social/IMResponeFriend.h"
#include "social/InboxHandler.h"
#include "social/InboxItem.h"
#include "social/InboxManager.h"
#include "support/AllocationProbe.h"
#include "support/TempDir.h"
#include "engine/Application.h"

namespace {

// Runs the inbox's list pages on contacts placed straight into the manager's list, with no frames
// received. OnReceiveIMFriend applies a page's selection rule to that list and fills friends;
// Refresh and UpdateItems then carry those contacts to the rows. A benchmark that calls either of
// them therefore runs the selection once beforehand. OpenPageFrame instead activates the page and
// lets engine steps drive it.
constexpr int kContacts = 500;
constexpr int kRows = 10;

struct PagesStage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Exists before the constructor's body, which needs its path, and is destroyed after the
    // destructor's body, so the directory outlasts the engine.
    TempDir data;
    InboxManager* client = nullptr;

    PagesStage() {
        engine::Application::SetPersistentDataPath(data.path());
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        client = engine::GameObject::Create("InboxManager")->AddComponent<InboxManager>();
        const int statuses[] = {STATUS_SEND_ACCEPTED, STATUS_STRANGER, STATUS_RECEIVE_REQUEST, STATUS_IGNORED, STATUS_RECEIVE_ACCEPTED};
        for (int i = 0; i < kContacts; ++i) {
            auto f = std::make_shared<IMResponeFriend>();
            f->friendID = "driver" + std::to_string(i);
            f->name = "Driver " + std::to_string(i);
            // Each of the five statuses goes to 100 contacts. Online follows a cycle of three, so
            // both states occur within each status: contact 6 is an online stranger, contact 1 an
            // offline one.
            f->status = statuses[i % 5];
            f->isOnline = i % 3 == 0;
            client->allIMFriends->push_back(f);
        }
    }
    ~PagesStage() {
        // These events are static, so handlers left on them would still point at this stage's
        // objects when the next benchmark builds its own.
        InboxManager::OnReceiveIMFriends.Clear();
        InboxManager::OnReceiveIMFriendOnline.Clear();
        InboxManager::OnReceiveIMMessages.Clear();
        InboxManager::OnNewNotification.Clear();
        engine::Engine::Shutdown();
    }

    template <class Page>
    Page* MakePage() {
        auto* go = engine::GameObject::Create("Page");
        // The page is off while it is put together and remains so for the direct-call benchmarks;
        // OpenPageFrame switches it on itself.
        go->SetActive(false);
        auto* page = go->AddComponent<Page>();
        for (int i = 0; i < kRows; ++i) {
            auto* row = engine::GameObject::Create("Row" + std::to_string(i));
            row->transform()->SetParent(go->transform(), false);
            // InboxItem and its label share one object. The name label is the one reference set
            // here.
            auto* item = row->AddComponent<InboxItem>();
            item->nameLabel = row->AddComponent<engine::UILabel>();
        }
        return page;
    }
};

template <class Page>
void Rule(benchmark::State& state) {
    PagesStage stage;
    Page* page = stage.MakePage<Page>();
    for (auto _ : state) {
        // Each pass starts from an empty selection, so contacts picked by the last pass can't
        // affect the cost.
        page->friends.clear();
        page->OnReceiveIMFriend(*stage.client->allIMFriends);
        benchmark::DoNotOptimize(page->friends.size());
    }
}
BENCHMARK(Rule<FriendsPage>)->Name("Rule/Friends")->Unit(benchmark::kMicrosecond);
BENCHMARK(Rule<FriendRequestsPage>)->Name("Rule/Requests")->Unit(benchmark::kMicrosecond);
BENCHMARK(Rule<BlockListPage>)->Name("Rule/Blocked")->Unit(benchmark::kMicrosecond);

template <class Page>
void Refresh(benchmark::State& state) {
    PagesStage stage;
    Page* page = stage.MakePage<Page>();
    // The selection happens once here, which keeps its cost out of the refresh timing.
    page->OnReceiveIMFriend(*stage.client->allIMFriends);
    for (auto _ : state) page->Refresh();
}
BENCHMARK(Refresh<FriendsPage>)->Name("Refresh/Friends")->Unit(benchmark::kMicrosecond);
BENCHMARK(Refresh<FriendRequestsPage>)->Name("Refresh/Requests")->Unit(benchmark::kMicrosecond);
BENCHMARK(Refresh<BlockListPage>)->Name("Refresh/Blocked")->Unit(benchmark::kMicrosecond);

void UpdateItems(benchmark::State& state) {
    PagesStage stage;
    auto* page = stage.MakePage<FriendsPage>();
    page->OnReceiveIMFriend(*stage.client->allIMFriends);
    int index = 0;
    for (auto _ : state) {
        page->UpdateItems(index);
        // The start index runs from 0 to 149 and begins again, so successive calls ask for
        // different starting positions.
        index = (index + 1) % 150;
    }
}
BENCHMARK(UpdateItems);

void OpenPageFrame(benchmark::State& state) {
    PagesStage stage;
    auto* page = stage.MakePage<FriendsPage>();
    page->gameObject()->SetActive(true);
    // First-time work, with the allocations it makes, is done before the count is taken. The
    // manual clock is never advanced, so these steps and the timed ones run with it standing
    // still.
    for (int i = 0; i < 60; ++i) engine::Engine::Step();   // warm-up
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        engine::Engine::Step();
        ++frames;
    }
    // The divisor falls back to 1 so that a run without frames doesn't divide by zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(OpenPageFrame);

} // namespace
BENCHMARK_MAIN();
