// Room lists: the worker's parse of a 1,000-room web list reply (per room), and the sorted
// lists screens read, over 1,000 web rooms and over 1,000 lobby listings with ten rooms heard
// on the local network (per room), with the heap allocations of one sorted-list call once
// warm (the out list keeps its storage, so none are expected).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomsParse.h"
#include "support/AllocationProbe.h"

namespace {

// Shared by the reply, the filled lists and the per-room figures, so changing it keeps the
// divisors right.
constexpr int kRooms = 1000;

// Writes the JSON by hand from adjacent raw strings with the index spliced in. The ".0" that
// follows the spliced number makes sessionTime a floating-point literal: i = 5 gives 1700000005.0.
// The index also makes each GameId unique.
std::string Reply() {
    std::string text = "[";
    for (int i = 0; i < kRooms; ++i) {
        if (i) text += ",";
        text += R"({"ActorNr":2,"AppVersion":"23.0","AppId":"app","CreateOptions":{"MaxPlayers":6,"LobbyId":"",)"
                R"("LobbyType":0,"CustomProperties":{"playerName":"player )" + std::to_string(i) +
                R"(","gameTrack":"TrackOne","version":1.0,"sessionTime":)" + std::to_string(1700000000 + i) +
                R"(.0,"PlayersCount":2,"MaxPlayers":6,"room_password":"","RoomType":"","withAI":true,)"
                R"("sessionIsBlocked":false,"gameIsPlaying":true,"platform":"ANDROID","bundle":"b"},)"
                R"("EmptyRoomTTL":0,"PlayerTTL":0,"CheckUserOnJoin":false,"DeleteCacheOnLeave":true,)"
                R"("SuppressRoomEvents":false},"GameId":"room-)" + std::to_string(i) +
                R"(","Region":"eu","Type":"Create","UserId":"","Nickname":"n"})";
    }
    return text + "]";
}

PropertyTable Props(int i) {
    // sessionTime runs from 0 to 96 and repeats, so rooms 0, 97 and 194 share the value 0 and the
    // lists hold ties as well as differing times.
    return {{std::string("version"), 1.0}, {std::string("sessionTime"), static_cast<double>(i % 97)},
            {std::string("platform"), std::string("ANDROID")}, {std::string("bundle"), std::string("b")},
            {std::string("sessionIsBlocked"), false}, {std::string("playerName"), "player " + std::to_string(i)}};
}

struct Lists {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    Lists() {
        engine::Engine::Init(clock);
        NetworkLobby::version = 1.0;
        // Set before the component is added, so that the flag is already in force when the
        // component comes to life.
        NetworkLobby::startDuties = false;
        auto* lobby = engine::GameObject::Create("NetworkLobby")->AddComponent<NetworkLobby>();
        lobby->DisableLanRooms = true;
        for (int i = 0; i < kRooms; ++i) {
            auto web = std::make_shared<WebRoomInfo>();
            web->GameId = "room-" + std::to_string(i);
            web->CreateOptions.CustomProperties = Props(i);
            NetworkLobby::WebRooms.push_back(web);
            // The listing gets the same id and properties as the web room, so the two room types
            // are compared on equal data.
            NetworkLobby::LobbyRooms.push_back(
                std::make_shared<platform::RoomListing>(platform::RoomListing{web->GameId, 2, 6, true, true, Props(i), false}));
        }
        for (int i = 0; i < 10; ++i) {
            LanRoom room;
            // The names run from room-0 in steps of 97 to room-873, all below kRooms, so each
            // local room has a namesake in both lists.
            room.Name = "room-" + std::to_string(i * 97);
            lobby->LanRooms.push_back(room);
        }
        engine::Engine::Step();
    }
    // The constructor appends to static lists without clearing them, so they have to be emptied
    // between runs. Otherwise a second run would hold 2,000 rooms while the per-room figures still
    // divide by 1,000.
    ~Lists() {
        NetworkLobby::ResetRoomListsForTests();
        NetworkLobby::ResetForTests();
        engine::Engine::Shutdown();
    }
};

void BM_ParseReply(benchmark::State& state) {
    const std::string text = Reply();
    for (auto _ : state) {
        // A new parser for each iteration keeps rooms from one reply out of the next, and puts its
        // construction and destruction into the measured time.
        WebRoomsParse parse;
        parse.Run(text);
        benchmark::DoNotOptimize(parse.rooms.data());
    }
    // kIsRate with kInvert yields seconds per counted room: 200 iterations in 0.4 s are 200,000
    // rooms, or 2 us per room.
    state.counters["s_per_room"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRooms,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The element type of the out vector selects which getSortedRoomsList runs, so one body serves web
// rooms and lobby listings.
template <class Room>
void SortedList(benchmark::State& state) {
    Lists lists;
    std::vector<std::shared_ptr<Room>> out;
    NetworkLobby::getSortedRoomsList(out, "");   // warm: the out list's storage
    const long long before = AllocationProbe::TotalAllocations();
    // Measured on a single warm call ahead of the loop, so allocations made by the benchmark
    // library cannot enter the count.
    NetworkLobby::getSortedRoomsList(out, "");
    const long long once = AllocationProbe::TotalAllocations() - before;
    for (auto _ : state) {
        NetworkLobby::getSortedRoomsList(out, "");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["s_per_room"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRooms,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_call"] = static_cast<double>(once);
    // Dereferences the first result, so the list must not come back empty. 1 means that a room
    // heard on the local network was sorted to the front.
    state.counters["first_is_local"] = NetworkLobby::isLocalRoom(*out.front()) ? 1 : 0;
}

void BM_SortedWebRooms(benchmark::State& state) { SortedList<WebRoomInfo>(state); }
void BM_SortedListings(benchmark::State& state) { SortedList<platform::RoomListing>(state); }

template <class Room>
void SortOnly(benchmark::State& state) {
    Lists lists;
    std::vector<std::shared_ptr<Room>> rooms;
    // The two static lists have different element types, so the branch must be chosen at compile
    // time; with a plain if, one assignment would not compile. The copy takes only the shared
    // pointers and leaves the static list's order alone.
    if constexpr (std::is_same_v<Room, WebRoomInfo>) rooms = NetworkLobby::WebRooms;
    else rooms = NetworkLobby::LobbyRooms;
    for (auto _ : state) {
        // The vector is not refilled between iterations, so from the second one on the sort starts
        // from the order the previous one left. The figure is mainly that of sorting an already
        // sorted list.
        NetworkLobby::SortRooms(rooms);
        benchmark::DoNotOptimize(rooms.data());
    }
    state.counters["s_per_room"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRooms,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SortWebRooms(benchmark::State& state) { SortOnly<WebRoomInfo>(state); }
void BM_SortListings(benchmark::State& state) { SortOnly<platform::RoomListing>(state); }

} // namespace

BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedWebRooms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedListings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortWebRooms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortListings)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
