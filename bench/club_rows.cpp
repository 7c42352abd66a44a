// The club screens' lists: the join page's refresh of 500 clubs with its list fill; one row
// update over the 12 club rows and over the 12 member rows; the playing-member scan of 12
// members over 300 web rooms; one countdown frame when the second does not change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/ClubScreenStage.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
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
#include "ui/BetterList.h"

namespace {

using bench_common::ClubScreenStage;

// One texture shared by every club and member in these benchmarks. It is made on the first call
// and, being a function static, outlives each stage.
std::shared_ptr<engine::Texture2D> Face() {
    static auto picture = std::make_shared<engine::Texture2D>(4, 4);
    return picture;
}

void BM_JoinPageRefreshOf500Clubs(benchmark::State& state) {
    ClubScreenStage stage("DriftClubScreen");
    for (int i = 0; i < 500; ++i) {
        auto club = std::make_shared<DriftClub>();
        club->name = "Club " + std::to_string(i);
        club->ownerName = "Owner " + std::to_string(i);
        // Spreads the points so that the clubs do not arrive in order: club 24 has 888 and club 25
        // wraps round to 25. As 37 and 900 share no factor, all 500 values differ.
        club->point = (i * 37) % 900;
        club->memberCount = i % 12;
        club->image = Face();
        stage.manager->availableDriftClubs.push_back(club);
    }
    auto* join = stage.Find<JoinClub>();
    // The page is switched on before the timed loop, so its activation is not part of a refresh.
    join->gameObject()->SetActive(true);
    for (auto _ : state) join->Refresh();
}
BENCHMARK(BM_JoinPageRefreshOf500Clubs)->Unit(benchmark::kMicrosecond);

void BM_UpdateItemsOverClubRows(benchmark::State& state) {
    ClubScreenStage stage("DriftClubScreen");
    auto* join = stage.Find<JoinClub>();
    join->gameObject()->SetActive(true);
    for (int i = 0; i < 12; ++i) {
        auto club = std::make_shared<DriftClub>();
        club->name = "Club " + std::to_string(i);
        club->country = "ZD";
        club->image = Face();
        // Goes straight into the page's own list, without the manager or a Refresh, so the loop
        // below measures the row update alone.
        join->clubs.push_back(club);
    }
    bench_common::CountAllocations(state, "allocs_an_update", [&] { join->UpdateItems(1); });
}
BENCHMARK(BM_UpdateItemsOverClubRows)->Unit(benchmark::kMicrosecond);

// Makes n members with their pictures already in place. The profileID format matters:
// BM_PlayingMembersOver300WebRooms builds the same strings again to report where each member is.
ClubMembers Members(int n) {
    ClubMembers members;
    for (int i = 0; i < n; ++i) {
        auto m = std::make_shared<DriftClubMember>();
        m->profileID = "member" + std::to_string(i) + "_#$_b";
        m->name = "Member " + std::to_string(i);
        m->level = i;
        m->image = Face();
        // Both flags go with the image set above, marking the picture as already fetched.
        m->imageDownloading = m->imageDownloaded = true;
        members.push_back(m);
    }
    return members;
}

void BM_UpdateItemsOverMemberRows(benchmark::State& state) {
    ClubScreenStage stage("DriftClubScreen");
    auto* page = stage.Find<MyClub>();
    page->members = Members(12);
    bench_common::CountAllocations(state, "allocs_an_update", [&] { page->UpdateItems(1); });
}
BENCHMARK(BM_UpdateItemsOverMemberRows)->Unit(benchmark::kMicrosecond);

void BM_PlayingMembersOver300WebRooms(benchmark::State& state) {
    ClubScreenStage stage("DriftClubScreen");
    auto* page = stage.Find<MyClub>();
    page->members = Members(12);
    NetworkLobby::UseWebRooms = true;
    // The room list is static and may hold entries from elsewhere, so it is emptied first to make
    // the count exactly 300.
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
    // Instance points at a local object, so it has to be reset before this function returns or it
    // would dangle.
    ChatManager::Instance = &manager;
    // Puts the members in rooms spread along the list: member 0 in room0, member 1 in room25,
    // member 11 in room275. Both the IDs and the room names must match the strings built above.
    for (int i = 0; i < 12; ++i)
        manager.OnUserStatus("member" + std::to_string(i) + "_#$_b", 6, true, "room" + std::to_string(i * 25));
    for (auto _ : state) page->UpdatePlayingMembers();
    ChatManager::Instance = nullptr;
    // The static list would otherwise keep the 300 rooms for whatever runs next.
    NetworkLobby::WebRooms.clear();
}
BENCHMARK(BM_PlayingMembersOver300WebRooms)->Unit(benchmark::kMicrosecond);

void BM_CountdownFrameWithinOneSecond(benchmark::State& state) {
    ClubScreenStage stage("DriftClubScreen");
    auto* page = stage.Find<MyClub>();
    // Read once and passed to every call, so the time left stays at three days and the displayed
    // second cannot change during the loop.
    const engine::DateTime now = engine::WallClock::Now();
    page->eventExpireAt = now.AddDays(3.0);
    page->Countdown(now);   // the first write
    bench_common::CountAllocations(state, "allocs_a_frame", [&] { page->Countdown(now); });
}
BENCHMARK(BM_CountdownFrameWithinOneSecond)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
