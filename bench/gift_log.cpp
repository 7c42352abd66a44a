// Reading an inventory answer of 1,000 gifts (500 sent, 500 received) and a gift's time parse;
// the log tab's rebuild over those gifts (merge, sort, eight rows filled), one row's fill with
// its face cached, and the age text.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkLobby.h"
#include "social/GiftRecords.h"
#include "social/GiftRequestPage.h"
#include "social/GiftingPage.h"
#include "support/AllocationProbe.h"
#include "ui/UITextureDynamic.h"

namespace {

// Builds an inventory answer as JSON text and times the way its gifts take from that text to a
// filled log row. InventoryText feeds both the read benchmark and LogScene, which hands the parsed
// lists to a GiftingPage and puts a GiftRequestPage with hand-built rows beside it. The log
// benchmarks call Refresh before CacheFaces, because CacheFaces walks allGiftRequests, the list
// the refresh leaves behind. LogScene sets process-wide state (engine, logger, server time), so
// each benchmark builds its own and lets it go before the next one starts.
constexpr int kGifts = 1000;

std::string InventoryText() {
    nlohmann::json sent = nlohmann::json::array(), received = nlohmann::json::array();
    for (int i = 0; i < kGifts; ++i) {
        // Even numbers are sent and odd ones received, which gives 500 of each and makes the two
        // lists interleave in time.
        const bool mine = i % 2 == 0;
        // Gift 7, for example, goes from "friend7" to "me" with status 2 and time "1767225600007".
        // The time is text, not a JSON number, and no two gifts share one.
        nlohmann::json g = {{"id", i}, {"productID", "jetfirecombostyle1"}, {"from", mine ? "me" : "friend" + std::to_string(i)},
                            {"fromName", "Sender"}, {"to", mine ? "friend" + std::to_string(i) : "me"}, {"toName", "Receiver"},
                            {"message", "Enjoy the car"}, {"status", i % 5}, {"time", std::to_string(1767225600000LL + i)}};
        (mine ? sent : received).push_back(g);
    }
    // The outer braces are the array's element list and the inner pairs form one object, so this
    // is an array holding a single item.
    nlohmann::json items = nlohmann::json::array({{{"produdctID", "jetfire"}, {"quantity", 3}}});
    return nlohmann::json{{"items", items}, {"requests", sent}, {"receiveRequests", received}, {"error", ""}}.dump();
}

void BM_ReadInventory(benchmark::State& state) {
    // The text is built once, outside the loop; the timing covers the read and the release of the
    // reply at the end of each pass.
    const std::string text = InventoryText();
    for (auto _ : state) {
        auto reply = ReadIMRecord<InventoryReply>(text);
        benchmark::DoNotOptimize(reply);
    }
    state.SetLabel("1,000 gifts");
}
BENCHMARK(BM_ReadInventory)->Unit(benchmark::kMicrosecond);

void BM_TimeParse(benchmark::State& state) {
    for (auto _ : state) {
        // A new gift on each pass means no parsed value can carry over from the last one. The
        // price is that construction and the string assignment are timed too.
        GiftRequest g;
        g.time = "1767225600123";
        benchmark::DoNotOptimize(g.timeInLong());
    }
}
BENCHMARK(BM_TimeParse)->Unit(benchmark::kNanosecond);

// The page with the fetched lists and a log of eight rows, each face already cached.
struct LogScene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GiftRequestPage* log = nullptr;
    // Non-owning pointers to components that live on engine objects, in creation order.
    std::vector<GiftRequestIcon*> rows;
    LogScene() {
        // Log lines printed during a timed loop would count towards its result.
        engine::Logger::SetConsoleEnabled(false);
        engine::Engine::Init(clock);
        // Exactly one day (86,400,000 ms) after gift 0, so the gifts' ages are fixed and don't
        // depend on the machine's clock.
        NetworkLobby::SetServerTime("1767312000000");
        auto reply = ReadIMRecord<InventoryReply>(InventoryText());
        auto* page = engine::GameObject::Create("GiftingPage")->AddComponent<GiftingPage>();
        // Both lists are dereferenced without a check, so InventoryText has to supply "requests"
        // and "receiveRequests".
        page->SentItems = *reply->requests;
        page->ReceiveItems = *reply->receiveRequests;
        auto* go = engine::GameObject::Create("GiftLog");
        // The list is switched off before its component is added and stays off; the benchmarks
        // call Refresh and Setup themselves.
        go->SetActive(false);
        log = go->AddComponent<GiftRequestPage>();
        for (int k = 0; k < 8; ++k) rows.push_back(Row(go, k));
    }
    ~LogScene() {
        // The flag is static and would otherwise still report a fetched server time after this
        // scene is gone.
        NetworkLobby::serverTimeFetched = false;
        engine::Engine::Shutdown();
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Wires by hand the labels, textures and buttons that a row fill works on. Rows alternate
    // between two names: k = 0 gives "RowB", k = 1 gives "RowA".
    static GiftRequestIcon* Row(engine::GameObject* list, int k) {
        auto* go = Child(list, k % 2 ? "RowA" : "RowB");
        auto* row = go->AddComponent<GiftRequestIcon>();
        row->nameLabel = Child(go, "Name")->AddComponent<engine::UILabel>();
        row->timeLabel = Child(go, "Age")->AddComponent<engine::UILabel>();
        row->avatar = Child(go, "Avatar")->AddComponent<engine::UITexture>();
        auto* item = Child(go, "Item");
        item->AddComponent<engine::UITexture>();
        row->carIcon = item->AddComponent<GiftRequestCarButton>();
        row->carIcon->icon = item->AddComponent<UITextureDynamic>();
        auto* status = Child(go, "Status");
        status->AddComponent<engine::UITexture>();
        row->status = status->AddComponent<UITextureDynamic>();
        row->acceptButton = Child(go, "Accept");
        row->rejectButton = Child(go, "Refuse");
        return row;
    }
    // Every gift's face as the log keeps it once downloaded.
    void CacheFaces() {
        // One small texture is shared by the whole list, so the gifts differ in their data but not
        // in their image.
        auto face = std::make_shared<engine::Texture2D>(4, 4);
        for (auto& g : log->allGiftRequests) {
            g->image = face;
            g->imageDownloading = g->imageDownloaded = true;
        }
    }
};

void BM_LogRefresh(benchmark::State& state) {
    LogScene scene;
    scene.log->Refresh();
    scene.CacheFaces();
    for (auto _ : state) {
        scene.log->Refresh();
        benchmark::DoNotOptimize(scene.log->allGiftRequests.data());
    }
    state.SetLabel("1,000 gifts, 8 rows");
}
BENCHMARK(BM_LogRefresh)->Unit(benchmark::kMicrosecond);

void BM_RowSetupCachedFace(benchmark::State& state) {
    LogScene scene;
    scene.log->Refresh();
    scene.CacheFaces();
    // The list's first two entries, taken once so that looking them up isn't part of the loop.
    const auto a = scene.log->allGiftRequests[0], b = scene.log->allGiftRequests[1];
    GiftRequestIcon* row = scene.rows[1];
    long long allocations = 0;
    bool flip = false;
    for (auto _ : state) {
        const auto before = AllocationProbe::ThreadAllocations();
        // flip turns true before it is tested, so the passes show a, b, a and so on. The row
        // therefore never receives the gift it already shows.
        row->Setup((flip = !flip) ? a : b, 0);
        allocations += AllocationProbe::ThreadAllocations() - before;
    }
    // The sum over the passes is divided by their number, giving allocations per Setup call.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RowSetupCachedFace)->Unit(benchmark::kNanosecond);

void BM_AgeText(benchmark::State& state) {
    long long seconds = 1767225600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GiftRequestIcon::time_elapsed_string(seconds, 1767312000));
        // Switches between an age of 86,400 s (one day) and one of 12,000 s (3 h 20 min), so two
        // different ages are formatted in turn.
        seconds = seconds == 1767225600 ? 1767300000 : 1767225600;
    }
}
BENCHMARK(BM_AgeText)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
