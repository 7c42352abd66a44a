// The car state stream: per car and message, the cost and allocations of writing the eleven
// items and encoding them with the room service's codec, and of decoding, reading and
// accepting them; the wire bytes per car and second at the serialisation rate; and per remote
// car and physics step, the cost and allocations of the correction with 1, 4 and 16 cars.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/NetworkCarContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomWire.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "support/AllocationProbe.h"

namespace {

// OnlineScene sets up a multiplayer session whose cars belong to a remote player. StreamWriter
// turns a car's state into frame bytes; the decoding benchmark takes such bytes apart again and
// feeds them to a second car. The correction benchmark skips the stream, plants a received state
// in each car and calls its physics step directly. All three warm up untimed, so that kept buffers
// have grown, and then count allocations around the timed loop.
constexpr double kStep = 0.02;

// An online session on the manual clock; no car's view is the local player's.
struct OnlineScene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    platform::RoomClient client;
    GameSession* session = nullptr;

    OnlineScene() {
        engine::Engine::Init(clock);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        // Set before the session content is built, so that code looking up the game client finds
        // this one.
        platform::RoomClient::SetGame(&client);
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::BuildTestArena();
        content::BuildSessionObjects();
        session = GameSession::Instance.get();
        session->gameType = GameSession::GameType::Multiplayer;
        // Player 2 has to be in the session before Car is called, because every car is created
        // with that owner.
        session->AddPlayers({std::make_shared<GameSessionPlayer>(false, 2, "P2")});
        Frames(2);
    }
    ~OnlineScene() {
        GameManager::IsFullReplay = false;
        // The engine shuts down while the client is still reachable, and the global pointer is
        // cleared before the client, a member of this scene, is destroyed.
        engine::Engine::Shutdown();
        platform::RoomClient::SetGame(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStep);
            engine::Engine::Step();
        }
    }
    NetworkRigidbody* Car(int carId, engine::Vector3 at) {
        auto action = session->CreateCar(2, carId, false, "Dodge_Challenger", at, engine::Quaternion::identity(),
                                         false, "paint");
        // Null if the session returned no create action.
        return action ? action->rigid.get() : nullptr;
    }
};

// The message as the room client sends it: fields, items and frame bytes kept from one
// message to the next.
struct StreamWriter {
    platform::RoomStream stream{true};
    // Only the fourth field, the item array, changes from message to message; the first three stay
    // as set here.
    platform::RoomMessage message{platform::RoomOp::StreamIn,
                                  {std::int32_t{2}, std::int32_t{2001}, std::int32_t{1}, platform::RoomArray{}}};
    std::vector<std::uint8_t> frame;

    // Returns a reference to the kept buffer, which the next call overwrites; a caller that wants
    // to keep the bytes must copy them.
    const std::vector<std::uint8_t>& Write(NetworkRigidbody& car) {
        stream.StartWriting();
        car.OnStateStream(stream);
        auto& items = std::get<platform::RoomArray>(message.fields[3].v);
        // Swapping lends the written items to the message without copying, and the second swap
        // below gives them back. The stream thus keeps its grown storage, and a warm call has no
        // need for a new array.
        stream.SwapItems(items);
        // Encoding appends, so the old frame has to go first; clearing a vector keeps its
        // capacity.
        frame.clear();
        platform::AppendRoomFrame(message, frame);
        stream.SwapItems(items);
        return frame;
    }
};

void BM_WriteAndEncode(benchmark::State& state) {
    OnlineScene scene;
    NetworkRigidbody* car = scene.Car(2001, {0, 0.5f, 0});
    scene.Frames(1);
    StreamWriter writer;
    std::size_t bytes = 0;
    for (int i = 0; i < 100; ++i) bytes = writer.Write(*car).size();   // warm-up
    const long long allocs0 = AllocationProbe::TotalAllocations();
    long long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer.Write(*car).data());
        ++n;
    }
    state.counters["allocs_per_message"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - allocs0) / static_cast<double>(std::max(1LL, n));
    state.counters["frame_bytes"] = static_cast<double>(bytes);
    // Frame size times messages per second: 150 bytes at a rate of 10 would give 1500.
    state.counters["wire_bytes_per_car_s"] = static_cast<double>(bytes * static_cast<std::size_t>(scene.client.serializationRate));
}
BENCHMARK(BM_WriteAndEncode);

void BM_DecodeReadAndAccept(benchmark::State& state) {
    OnlineScene scene;
    // One car is the source of the messages and the other, 10 m away, receives them, so reading
    // never overwrites the state being written.
    NetworkRigidbody* writer = scene.Car(2001, {0, 0.5f, 0});
    NetworkRigidbody* reader = scene.Car(2002, {10, 0.5f, 0});
    scene.Frames(1);
    std::vector<std::vector<std::uint8_t>> frames;
    StreamWriter out;
    // The frames are copied out of the writer's buffer. No engine step runs in between, so the
    // source car stands still throughout.
    for (int i = 0; i < 256; ++i) frames.push_back(out.Write(*writer));
    const std::size_t head = 4;   // the frame's length prefix
    std::size_t next = 0;
    // As the room client reads: one kept message decoded into, its items read in place.
    platform::RoomMessage m;
    std::string error;
    platform::RoomStream in(false);
    auto once = [&] {
        // The index wraps round, so call 257 reads the first frame again and the loop can run for
        // any number of iterations.
        const auto& f = frames[next++ % frames.size()];
        platform::DecodeRoomPayload(f.data() + head, f.size() - head, m, error);
        auto& items = std::get<platform::RoomArray>(m.fields[3].v);
        in.StartReading(items, 2);
        reader->OnStateStream(in);
        // Hands the array back to the message, so that the next decode can fill the same storage.
        in.SwapItems(items);
    };
    for (int i = 0; i < 100; ++i) once();
    const long long allocs0 = AllocationProbe::TotalAllocations();
    long long n = 0;
    for (auto _ : state) {
        once();
        ++n;
    }
    state.counters["allocs_per_message"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - allocs0) / static_cast<double>(std::max(1LL, n));
    // A reader that turned every message down would make this a timing of rejections, so the run
    // is reported as an error instead.
    if (!reader->m_HasState) state.SkipWithError("nothing accepted");
}
BENCHMARK(BM_DecodeReadAndAccept);

void BM_CorrectionPerRemoteCar(benchmark::State& state) {
    OnlineScene scene;
    const int count = static_cast<int>(state.range(0));
    std::vector<NetworkRigidbody*> cars;
    for (int i = 0; i < count; ++i) cars.push_back(scene.Car(2001 + i, {static_cast<float>(i) * 6.0f, 0.5f, 0}));
    scene.Frames(1);
    for (int i = 0; i < count; ++i) {
        NetworkRigidbody* car = cars[static_cast<std::size_t>(i)];
        car->m_HasState = true;
        // Even cars get a target 8 m away and odd ones 3 m, so 4 and 16 cars mix the far and the
        // near case, while a single car runs only the far one.
        car->m_State.pos = car->gameObject()->transform()->position() + engine::Vector3(i % 2 ? 3.0f : 8.0f, 0, 0);
        car->m_State.rot = engine::Quaternion::Euler(0, 30, 0);
        car->m_State.velocity = {1, 0, 2};
        car->m_State.angularVelocity = {0, 40, 0};
        car->lastMessageTime = scene.session->currentTime;
    }
    auto step = [&] {
        for (NetworkRigidbody* car : cars) {
            car->m_State.timeProcess = 0.0;   // the same near or far case every step
            // The engine does not step in this loop, so session time stands still and the state
            // never grows old.
            car->m_State.timestampCln = scene.session->currentTime;
            car->OnPhysicsStep();
        }
    };
    for (int i = 0; i < 50; ++i) step();
    const long long allocs0 = AllocationProbe::TotalAllocations();
    long long steps = 0;
    for (auto _ : state) {
        step();
        // Counts car steps and not passes: with 16 cars each pass adds 16, which makes the
        // allocation figure one per car.
        steps += count;
    }
    state.counters["allocs_per_car_step"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - allocs0) / static_cast<double>(std::max(1LL, steps));
    // The inverted rate is time per car step, held in seconds: a pass of 3.2 µs over 16 cars gives
    // 200 ns.
    state.counters["ns_per_car_step"] = benchmark::Counter(static_cast<double>(count),
                                                           benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_CorrectionPerRemoteCar)->Arg(1)->Arg(4)->Arg(16);

} // namespace

BENCHMARK_MAIN();
