// The club rooms screen's lists: the play page sorting 500 web rooms into its three lists, one
// cell update over the three lists, and one join-request fill of 100 requests over its rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomInfo.h"
#include "social/ClubPlayGUI.h"
#include "social/DriftClubManager.h"
#include "social/RequestPage.h"
#include "support/AllocationProbe.h"
#include "ui/BetterList.h"

namespace {

struct RoomsStage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::GameObject* screen = nullptr;

    RoomsStage() {
        Debug::Enable = false;
        engine::Screen::SetSize(1280, 720);
        engine::Engine::Init(clock);
        engine::RenderBackend::SetCurrent(nullptr);
        engine::RenderSystem::SetEnabled(false);
        std::string hosts;
        for (const auto& key : ConfigFile::ServerHostKeys()) hosts += (hosts.empty() ? "\"" : ",\"") + key + "\":\"127.0.0.1:9\"";
        ConfigFile::LoadServerSettings("{\"scheme\":\"http\",\"hosts\":{" + hosts + "}}");
        content::RegisterAll();
        engine::GameObject::Create("DriftClubManager")->AddComponent<DriftClubManager>();
        screen = engine::Instantiate(engine::Resources::LoadTemplate("ClubScreen"));
        engine::Engine::Step();
    }
    ~RoomsStage() {
        engine::Engine::Shutdown();
        ConfigFile::ReloadServerSettings();
    }
    template <class T>
    T* Find() const { return screen->GetComponentInChildren<T>(true); }
    // The page on screen: my club's page with that tab open.
    template <class T>
    T* Shown() const {
        T* page = Find<T>();
        page->transform()->parent()->gameObject()->SetActive(true);
        page->gameObject()->SetActive(true);
        return page;
    }
};

// 500 rooms of every kind for club "5": practice, ranked, challenge and other clubs' rooms.
void FillRooms(ClubPlayGUI& play) {
    const char* names[][2] = {{"5", "5"}, {"5", ""}, {"5", "???"}, {"7", "5"}, {"7", "8"}, {"", ""}};
    for (int i = 0; i < 500; ++i) {
        const auto& n = names[i % 6];
        auto room = std::make_shared<WebRoomInfo>();
        room->GameId = "room" + std::to_string(i);
        room->ActorNr = 1;
        room->CreateOptions.MaxPlayers = 6;
        room->CreateOptions.CustomProperties = {{std::string("version"), NetworkLobby::version},
                                                {std::string("MaxPlayers"), std::int32_t{6}},
                                                {std::string("RedTeamName"), std::string(n[0])},
                                                {std::string("BlueTeamName"), std::string(n[1])}};
        play.webRooms.push_back(room);
    }
}

void BM_PlayPageSortsFiveHundredWebRooms(benchmark::State& state) {
    RoomsStage stage;
    NetworkLobby::UseWebRooms = true;
    auto* play = stage.Shown<ClubPlayGUI>();
    FillRooms(*play);
    for (auto _ : state) play->Rebuild("5", true);
    state.counters["practice"] = static_cast<double>(play->practiceWebRooms.size());
}
BENCHMARK(BM_PlayPageSortsFiveHundredWebRooms)->Unit(benchmark::kMicrosecond);

void BM_UpdateItemsOverThreeRoomLists(benchmark::State& state) {
    RoomsStage stage;
    NetworkLobby::UseWebRooms = true;
    auto* play = stage.Shown<ClubPlayGUI>();
    FillRooms(*play);
    play->Rebuild("5", true);
    long long allocations = 0, updates = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        play->UpdateItems();
        allocations += AllocationProbe::TotalAllocations() - before;
        ++updates;
    }
    state.counters["allocs_an_update"] = static_cast<double>(allocations) / static_cast<double>(updates ? updates : 1);
}
BENCHMARK(BM_UpdateItemsOverThreeRoomLists)->Unit(benchmark::kMicrosecond);

void BM_RequestPageFillOfOneHundredRequests(benchmark::State& state) {
    RoomsStage stage;
    auto* page = stage.Shown<RequestPage>();
    for (int i = 0; i < 100; ++i) {
        ClubJoinRequest r;
        r.userID = "player" + std::to_string(i);
        r.name = "Player " + std::to_string(i);
        r.country = "ZD";
        r.level = i;
        page->requests.push_back(r);
    }
    for (auto _ : state) page->betterList->DoFilling(static_cast<int>(page->requests.size()));
}
BENCHMARK(BM_RequestPageFillOfOneHundredRequests)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
