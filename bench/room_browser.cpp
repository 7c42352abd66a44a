// The room browser's work: refilling the list from 1,000 web rooms (the controller's filter
// and sort, then the signal order, then the cells), a drag frame over the seven cells that
// moves no row (heap allocations per frame reported: the goal is none) and one that moves a
// row each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "core/ConfigFile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"
#include "support/AllocationProbe.h"
#include "ui/GuiManager.h"

namespace {

struct Browser {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    PhotonNetworkHostsFiller* filler = nullptr;

    Browser() {
        engine::Screen::SetSize(1280, 720);
        engine::Engine::Init(clock);
        // Neither a backend nor rendering is wanted here: the benchmarks time the list's own work.
        engine::RenderBackend::SetCurrent(nullptr);
        engine::RenderSystem::SetEnabled(false);
        std::string hosts;
        // Builds the inside of a JSON object, with a comma before each pair except the first, so
        // that two keys give two quoted pairs joined by one comma. Each key gets the same loopback
        // value.
        for (const auto& key : ConfigFile::ServerHostKeys()) hosts += (hosts.empty() ? "\"" : ",\"") + key + "\":\"127.0.0.1:9\"";
        ConfigFile::LoadServerSettings("{\"scheme\":\"http\",\"hosts\":{" + hosts + "}}");
        content::RegisterAll();
        NetworkLobby::UseWebRooms = true;
        NetworkLobby::version = 1.0;
        // These three names are the ones given to the rooms below, so each room's region has an
        // entry here.
        NetworkLobby::regions_without_none = {{"eu", 20}, {"us", 90}, {"asia", 200}};
        const char* regions[] = {"eu", "us", "asia"};
        NetworkLobby::WebRooms.clear();
        // The fields cycle at different lengths to mix the rooms: i = 7 gives ActorNr 3, region
        // "us" and gameIsPlaying false. The version property equals NetworkLobby::version set
        // above, and sessionTime is different for each room.
        for (int i = 0; i < 1000; ++i) {
            auto room = std::make_shared<WebRoomInfo>();
            room->GameId = "room" + std::to_string(i);
            room->ActorNr = 1 + i % 5;
            room->Region = regions[i % 3];
            room->CreateOptions.MaxPlayers = 8;
            room->CreateOptions.CustomProperties = {{std::string("version"), 1.0},
                                                    {std::string("playerName"), "Driver " + std::to_string(i)},
                                                    {std::string("gameTrack"), std::string("TestTrack")},
                                                    {std::string("gameIsPlaying"), i % 2 == 0},
                                                    {std::string("MaxPlayers"), 6},
                                                    {std::string("gameMode"), std::string("multiplayer")},
                                                    {std::string("sessionTime"), static_cast<double>(i)}};
            NetworkLobby::WebRooms.push_back(room);
        }
        GuiManager::SetGui("photon_multiplayer_hosts", "");
        engine::Engine::Step();
        // Read only after the screen has been set and one engine step has run. The raw pointer is
        // then kept for the life of the Browser, so the screen must stay in place.
        filler = PhotonNetworkHostsFiller::instance.get();
        filler->DoFilling();
    }
};

// The function-local static is built on the first call and shared by the three benchmarks, so the
// 1,000 rooms are made once and outside the timed loops. The list's state carries over from one
// benchmark to the next, which is why DragFrames refills it first.
Browser& TheBrowser() {
    static Browser browser;
    return browser;
}

void BM_FillFromAThousandWebRooms(benchmark::State& state) {
    Browser& b = TheBrowser();
    for (auto _ : state) b.filler->DoFilling();
    state.counters["rooms"] = static_cast<double>(b.filler->count);
}

// rowsPerFrame works as a switch, not a factor: 0 drags by 2% of a row's height, while a nonzero
// value drags by one whole row, whatever its size.
void DragFrames(benchmark::State& state, float rowsPerFrame) {
    Browser& b = TheBrowser();
    b.filler->DoFilling();
    const float pitch = b.filler->cellSize.y;
    float sign = 1.0f;
    for (int i = 0; i < 10; ++i) b.filler->Drag(engine::Vector2(0.0f, 0.0f));   // warm up
    long long allocating = 0, frames = 0;
    for (auto _ : state) {
        // Back and forth within a row (or by a row), so the list never hits its ends.
        const float delta = rowsPerFrame == 0.0f ? pitch * 0.02f * sign : pitch * sign;
        // The flip comes after delta is computed, so frames 0 to 19 go one way and 20 to 39 go
        // back. The list strays at most 20 rows from its start, or 0.4 of a row with the small
        // step.
        if (frames % 20 == 19) sign = -sign;
        const long long start = AllocationProbe::ThreadAllocations();
        b.filler->Drag(engine::Vector2(0.0f, delta));
        // Counts the frames that allocated, not the allocations: a frame with five of them adds 1.
        // The goal of none therefore shows as 0 here.
        if (AllocationProbe::ThreadAllocations() != start) ++allocating;
        ++frames;
    }
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_DragFrameMovingNoRow(benchmark::State& state) { DragFrames(state, 0.0f); }
void BM_DragFrameMovingARow(benchmark::State& state) { DragFrames(state, 1.0f); }

} // namespace

BENCHMARK(BM_FillFromAThousandWebRooms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrameMovingNoRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrameMovingARow)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
