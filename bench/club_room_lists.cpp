// The club rooms screen's lists: the play page sorting 500 web rooms into its three lists, one
// cell update over the three lists, and one join-request fill of 100 requests over its rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/ClubScreenStage.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomInfo.h"
#include "social/ClubPlayGUI.h"
#include "social/DriftClubManager.h"
#include "social/RequestPage.h"
#include "ui/BetterList.h"

namespace {

using bench_common::ClubScreenStage;

// The page on screen: my club's page with that tab open.
template <class T>
T* Shown(const ClubScreenStage& stage) {
    // The stage must hold a T whose transform has a parent, because both pointers are used without
    // a check.
    T* page = stage.Find<T>();
    // Switches on the parent as well as the page, since the page may sit under a tab that is still
    // off.
    page->transform()->parent()->gameObject()->SetActive(true);
    page->gameObject()->SetActive(true);
    return page;
}

// 500 rooms of every kind for club "5": practice, ranked, challenge and other clubs' rooms.
void FillRooms(ClubPlayGUI& play) {
    // Red and blue team names, taken in turn by i % 6. As 500 is 83 rounds of six plus two, the
    // first two pairs make 84 rooms each and the other four 83 each.
    const char* names[][2] = {{"5", "5"}, {"5", ""}, {"5", "???"}, {"7", "5"}, {"7", "8"}, {"", ""}};
    for (int i = 0; i < 500; ++i) {
        const auto& n = names[i % 6];
        auto room = std::make_shared<WebRoomInfo>();
        room->GameId = "room" + std::to_string(i);
        room->ActorNr = 1;
        room->CreateOptions.MaxPlayers = 6;
        // The rooms carry the lobby's own version string, so they do not differ from it in
        // version. The player limit is given twice, as a field above and as a property here, and
        // both say 6.
        room->CreateOptions.CustomProperties = {{std::string("version"), NetworkLobby::version},
                                                {std::string("MaxPlayers"), std::int32_t{6}},
                                                {std::string("RedTeamName"), std::string(n[0])},
                                                {std::string("BlueTeamName"), std::string(n[1])}};
        play.webRooms.push_back(room);
    }
}

void BM_PlayPageSortsFiveHundredWebRooms(benchmark::State& state) {
    ClubScreenStage stage("ClubScreen");
    // A static switch, set before the page is shown and left on when the benchmark ends.
    NetworkLobby::UseWebRooms = true;
    auto* play = Shown<ClubPlayGUI>(stage);
    FillRooms(*play);
    // Each pass sorts the same 500 rooms for club "5"; webRooms is filled once, outside the
    // timing.
    for (auto _ : state) play->Rebuild("5", true);
    // The size after the last pass, reported so that a run whose sorting found no practice rooms
    // shows up as 0.
    state.counters["practice"] = static_cast<double>(play->practiceWebRooms.size());
}
BENCHMARK(BM_PlayPageSortsFiveHundredWebRooms)->Unit(benchmark::kMicrosecond);

void BM_UpdateItemsOverThreeRoomLists(benchmark::State& state) {
    ClubScreenStage stage("ClubScreen");
    NetworkLobby::UseWebRooms = true;
    auto* play = Shown<ClubPlayGUI>(stage);
    FillRooms(*play);
    // Sorts the rooms into the lists once, before the counting, so that UpdateItems has entries to
    // show and the sorting is not part of its figure.
    play->Rebuild("5", true);
    bench_common::CountAllocations(state, "allocs_an_update", [&] { play->UpdateItems(); });
}
BENCHMARK(BM_UpdateItemsOverThreeRoomLists)->Unit(benchmark::kMicrosecond);

void BM_RequestPageFillOfOneHundredRequests(benchmark::State& state) {
    ClubScreenStage stage("ClubScreen");
    auto* page = Shown<RequestPage>(stage);
    // IDs and names are distinct, and level runs from 0 to 99.
    for (int i = 0; i < 100; ++i) {
        ClubJoinRequest r;
        r.userID = "player" + std::to_string(i);
        r.name = "Player " + std::to_string(i);
        r.country = "ZD";
        r.level = i;
        page->requests.push_back(r);
    }
    // The list is told only how many entries there are, here 100; the requests themselves stay in
    // the page.
    for (auto _ : state) page->betterList->DoFilling(static_cast<int>(page->requests.size()));
}
BENCHMARK(BM_RequestPageFillOfOneHundredRequests)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
