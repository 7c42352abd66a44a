// The club screens' lists: the join page's refresh of 500 clubs with its list fill; one row
// update over the 12 club rows and over the 12 member rows; the playing-member scan of 12
// members over 300 web rooms; one countdown frame when the second does not change.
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
#include "engine/WallClock.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomInfo.h"
#include "social/ChatManager.h"
#include "social/ClubItem.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "social/JoinClub.h"
#include "social/MemberItem.h"
#include "social/MyClub.h"
#include "support/AllocationProbe.h"
#include "ui/BetterList.h"

namespace {

struct ClubStage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::GameObject* screen = nullptr;
    DriftClubManager* manager = nullptr;

    ClubStage() {
        Debug::Enable = false;
        engine::Screen::SetSize(1280, 720);
        engine::Engine::Init(clock);
        engine::RenderBackend::SetCurrent(nullptr);
        engine::RenderSystem::SetEnabled(false);
        std::string hosts;
        for (const auto& key : ConfigFile::ServerHostKeys()) hosts += (hosts.empty() ? "\"" : ",\"") + key + "\":\"127.0.0.1:9\"";
        ConfigFile::LoadServerSettings("{\"scheme\":\"http\",\"hosts\":{" + hosts + "}}");
        content::RegisterAll();
        manager = engine::GameObject::Create("DriftClubManager")->AddComponent<DriftClubManager>();
        screen = engine::Instantiate(engine::Resources::LoadTemplate("DriftClubScreen"));
        engine::Engine::Step();
    }
    ~ClubStage() {
        engine::Engine::Shutdown();
        ConfigFile::ReloadServerSettings();
    }
    template <class T>
    T* Find() const { return screen->GetComponentInChildren<T>(true); }
};

std::shared_ptr<engine::Texture2D> Face() {
    static auto picture = std::make_shared<engine::Texture2D>(4, 4);
    return picture;
}

void BM_JoinPageRefreshOf500Clubs(benchmark::State& state) {
    ClubStage stage;
    for (int i = 0; i < 500; ++i) {
        auto club = std::make_shared<DriftClub>();
        club->name = "Club " + std::to_string(i);
        club->ownerName = "Owner " + std::to_string(i);
        club->point = (i * 37) % 900;
        club->memberCount = i % 12;
        club->image = Face();
        stage.manager->availableDriftClubs.push_back(club);
    }
    auto* join = stage.Find<JoinClub>();
    join->gameObject()->SetActive(true);
    for (auto _ : state) join->Refresh();
}
BENCHMARK(BM_JoinPageRefreshOf500Clubs)->Unit(benchmark::kMicrosecond);

void BM_UpdateItemsOverClubRows(benchmark::State& state) {
    ClubStage stage;
    auto* join = stage.Find<JoinClub>();
    join->gameObject()->SetActive(true);
    for (int i = 0; i < 12; ++i) {
        auto club = std::make_shared<DriftClub>();
        club->name = "Club " + std::to_string(i);
        club->country = "ZD";
        club->image = Face();
        join->clubs.push_back(club);
    }
    long long allocations = 0, updates = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        join->UpdateItems(1);
        allocations += AllocationProbe::TotalAllocations() - before;
        ++updates;
    }
    state.counters["allocs_an_update"] = static_cast<double>(allocations) / static_cast<double>(updates ? updates : 1);
}
BENCHMARK(BM_UpdateItemsOverClubRows)->Unit(benchmark::kMicrosecond);

ClubMembers Members(int n) {
    ClubMembers members;
    for (int i = 0; i < n; ++i) {
        auto m = std::make_shared<DriftClubMember>();
        m->profileID = "member" + std::to_string(i) + "_#$_b";
        m->name = "Member " + std::to_string(i);
        m->level = i;
        m->image = Face();
        m->imageDownloading = m->imageDownloaded = true;
        members.push_back(m);
    }
    return members;
}

void BM_UpdateItemsOverMemberRows(benchmark::State& state) {
    ClubStage stage;
    auto* page = stage.Find<MyClub>();
    page->members = Members(12);
    long long allocations = 0, updates = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        page->UpdateItems(1);
        allocations += AllocationProbe::TotalAllocations() - before;
        ++updates;
    }
    state.counters["allocs_an_update"] = static_cast<double>(allocations) / static_cast<double>(updates ? updates : 1);
}
BENCHMARK(BM_UpdateItemsOverMemberRows)->Unit(benchmark::kMicrosecond);

void BM_PlayingMembersOver300WebRooms(benchmark::State& state) {
    ClubStage stage;
    auto* page = stage.Find<MyClub>();
    page->members = Members(12);
    NetworkLobby::UseWebRooms = true;
    NetworkLobby::WebRooms.clear();
    for (int i = 0; i < 300; ++i) {
        auto room = std::make_shared<WebRoomInfo>();
        room->GameId = "room" + std::to_string(i);
        room->ActorNr = 2;
        room->CreateOptions.MaxPlayers = 8;
        room->CreateOptions.CustomProperties.Set("gameIsPlaying", true);
        NetworkLobby::WebRooms.push_back(room);
    }
    ChatManager manager;
    ChatManager::Instance = &manager;
    for (int i = 0; i < 12; ++i)
        manager.OnUserStatus("member" + std::to_string(i) + "_#$_b", 6, true, "room" + std::to_string(i * 25));
    for (auto _ : state) page->UpdatePlayingMembers();
    ChatManager::Instance = nullptr;
    NetworkLobby::WebRooms.clear();
}
BENCHMARK(BM_PlayingMembersOver300WebRooms)->Unit(benchmark::kMicrosecond);

void BM_CountdownFrameWithinOneSecond(benchmark::State& state) {
    ClubStage stage;
    auto* page = stage.Find<MyClub>();
    const engine::DateTime now = engine::WallClock::Now();
    page->eventExpireAt = now.AddDays(3.0);
    page->Countdown(now);   // the first write
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        page->Countdown(now);
        allocations += AllocationProbe::TotalAllocations() - before;
        ++frames;
    }
    state.counters["allocs_a_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_CountdownFrameWithinOneSecond)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
