// The room service: the in-process hub with four clients streaming four cars each (messages
// per wall second, allocations per service step after warm-up), and the loopback server
// (wire bytes per car update, call round trip median and p99). Hostile frames at the 1 MiB
// limit: the decode time of a huge table (refused) and of the largest accepted frame of
// tables, and a bystander's ping round trip on the loopback service while such a frame
// arrives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Time.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "platform/RoomServer.h"
#include "support/AllocationProbe.h"
#include "support/RoomTestKit.h"

using namespace platform;

namespace {

// A car's state: 59 bytes of items on the wire.
void WriteCar(RoomStream& s, int n) {
    // The update number goes into both vectors and one integer, so successive updates of a car
    // carry different values.
    const float f = static_cast<float>(n);
    s.SendNext(RoomVector{f, 1, 2});
    s.SendNext(RoomRotation{0, 0, 0, 1});
    s.SendNext(RoomVector{3, 0, f});
    s.SendNext(std::int32_t{n});
    s.SendNext(std::int32_t{0x01020304});
    s.SendNext(std::uint8_t{2});
    s.SendNext(true);
    s.SendNext(false);
}

// One client's copy of one car. n numbers the updates this copy has written, and received points
// to the counter that all copies in a HubMatch share.
struct Car {
    RoomView view;
    int n = 0;
    long long* received = nullptr;
};

// Runs the hub and its clients on one manual clock within a single thread. The callbacks hold this
// object's address and the cars point to its counter, so a HubMatch must stay where it was built.
// The clock is declared first because the hub and the clients read it.
struct HubMatch {
    engine::ManualClock clock;
    RoomHub hub{{}, [this] { return clock.Now(); }};
    std::vector<std::unique_ptr<RoomClient>> clients;
    std::vector<std::unique_ptr<Car>> cars;
    long long received = 0;

    HubMatch() {
        for (int c = 0; c < 4; ++c) {
            clients.push_back(std::make_unique<RoomClient>(hub.Connector(), [this] { return clock.Now(); }));
            clients.back()->ConnectToRegion("eu");
        }
        // Connecting, creating and joining are only requests until the clients are serviced, so a
        // Step separates each stage from the one that depends on it.
        Step();
        clients[0]->CreateRoom("r", {});
        Step();
        for (int c = 1; c < 4; ++c) clients[c]->JoinRoom("r");
        Step();
        // Registers 16 view ids with each of the four clients, 64 Car objects in all. Owner 2's
        // first car has id 2001 on each client, and the owner numbers 1 to 4 rely on actors being
        // numbered in that way.
        for (int owner = 1; owner <= 4; ++owner)
            for (int k = 1; k <= 4; ++k)
                for (auto& client : clients) {
                    auto car = std::make_unique<Car>();
                    car->view.viewId = owner * 1000 + k;
                    car->view.ownerActor = owner;
                    car->received = &received;
                    // The callback can keep this pointer because moving the unique_ptr into cars
                    // does not move the Car itself.
                    Car* raw = car.get();
                    // The same callback serves both directions. When reading, it takes just the
                    // leading vector, so one arriving update adds one to the counter however many
                    // items it carries.
                    car->view.Observe([raw](RoomStream& s) {
                        if (s.IsWriting())
                            WriteCar(s, ++raw->n);
                        else if (s.ReceiveNext<RoomVector>())
                            ++*raw->received;
                    });
                    client->RegisterView(&car->view);
                    cars.push_back(std::move(car));
                }
    }
    void Step() {
        clock.Advance(0.1);   // one serialisation tick at 10 a second
        for (auto& c : clients) c->Service();
        // The second pass lets clients serviced early in the first pass pick up what later ones
        // sent, without waiting for the next tick.
        for (auto& c : clients) c->Service();
    }
};

void BM_HubFourClientsFourCars(benchmark::State& state) {
    HubMatch match;
    for (int i = 0; i < 20; ++i) match.Step();   // warm-up
    const long long received0 = match.received;
    const long long allocs0 = AllocationProbe::TotalAllocations();
    long long steps = 0;
    for (auto _ : state) {
        match.Step();
        // One Step services four clients twice, hence eight. This makes the allocation figure one
        // per Service call rather than per tick.
        steps += 8;
    }
    // Subtracting the count taken after warm-up leaves only messages from the measured steps,
    // which kIsRate then divides by the elapsed time.
    state.counters["messages_per_s"] =
        benchmark::Counter(static_cast<double>(match.received - received0), benchmark::Counter::kIsRate);
    state.counters["allocs_per_service_step"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - allocs0) / static_cast<double>(std::max(1LL, steps));
}
BENCHMARK(BM_HubFourClientsFourCars);

void BM_WireBytesPerCarUpdate(benchmark::State& state) {
    RoomStream s(true);
    WriteCar(s, 1);
    std::size_t items = 0, frame = 0;
    for (auto _ : state) {
        // The car's items were written once before the loop and travel as one nested array, so an
        // iteration covers building the message and encoding it, not WriteCar.
        RoomMessage m{RoomOp::StreamIn, {std::int32_t{2}, std::int32_t{2001}, std::int32_t{77}, s.Items()}};
        frame = EncodeRoomFrame(m).size();
        benchmark::DoNotOptimize(frame);
    }
    // Each item is encoded alone and the 7 bytes around it are taken off: the 4-byte length and
    // the 3 bytes that open a payload. An int item of 5 bytes makes a 12-byte frame and adds 5.
    for (const auto& v : s.Items()) items += EncodeRoomFrame(RoomMessage{RoomOp::Ping, {v}}).size() - 7;
    state.counters["item_bytes"] = static_cast<double>(items);
    state.counters["frame_bytes"] = static_cast<double>(frame);
}
BENCHMARK(BM_WireBytesPerCarUpdate);

// Uses the steady clock because it never runs backwards; only differences between two readings
// have meaning. It serves both as the clients' time source and as the stopwatch.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_LoopbackCallRoundTrip(benchmark::State& state) {
    RoomServer server;
    // Port 0 asks the system for a free port, so the real one can be read from server.port() only
    // after Start succeeds.
    if (!server.Start(0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    RoomClient a(TcpRoomConnector("127.0.0.1", server.port()), &Seconds);
    RoomClient b(TcpRoomConnector("127.0.0.1", server.port()), &Seconds);
    // Waits by servicing both clients on this thread, since neither makes progress by itself. It
    // gives up after 5 seconds and returns the final state of the condition. There is no sleep in
    // the loop, so none is added to the measured round trips.
    auto until = [&](const std::function<bool()>& done) {
        const double end = Seconds() + 5;
        while (!done() && Seconds() < end) {
            a.Service();
            b.Service();
        }
        return done();
    };
    a.ConnectToRegion("eu");
    b.ConnectToRegion("eu");
    until([&] { return a.IsConnectedAndReady() && b.IsConnectedAndReady(); });
    a.CreateRoom("r", {});
    until([&] { return a.InRoom(); });
    b.JoinRoom("r");
    // Waits for both ends: b must be in the room and a must already count two players, or a's
    // first call to Others could find nobody. The earlier waits are not checked, so a failure
    // there also surfaces here.
    if (!until([&] { return b.InRoom() && a.Players().size() == 2; })) {
        state.SkipWithError("no room");
        return;
    }
    RoomView va, vb;
    // The two views stand for the same object on two clients, and the shared id is what ties them
    // together.
    va.viewId = vb.viewId = 1;
    bool back = false;
    // b's handler answers from inside the call, so one sample covers Ping to b and Pong back to a.
    vb.On("Ping", {}, [&](const CallInfo&, const RoomArray&) { b.Call(vb, "Pong", RoomClient::Target::Others, {}); });
    va.On("Pong", {}, [&](const CallInfo&, const RoomArray&) { back = true; });
    a.RegisterView(&va);
    b.RegisterView(&vb);
    std::vector<double> samples;
    for (auto _ : state) {
        // Must be cleared before the call, or the answer to the previous call would end this wait
        // at once. A call that gets no answer is still recorded, as a sample of about 5 seconds.
        back = false;
        const double t0 = Seconds();
        a.Call(va, "Ping", RoomClient::Target::Others, {});
        until([&] { return back; });
        samples.push_back((Seconds() - t0) * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_us"] = samples[samples.size() / 2];
        // With 2,000 samples this reads index 1,980 of the ascending list.
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    server.Stop();
}
BENCHMARK(BM_LoopbackCallRoundTrip)->Iterations(2000);

// A payload of one array of `tables` tables of `entries` distinct int keys with null values;
// tables 0 gives one bare table of `entries` keys instead.
std::vector<std::uint8_t> TablePayload(std::uint32_t tables, std::uint32_t entries) {
    // The payload opens with the operation byte and a two-byte argument count of 1, low byte
    // first; the single argument is the table or array appended below.
    std::vector<std::uint8_t> p = {static_cast<std::uint8_t>(RoomOp::Hello), 1, 0};
    auto u32 = [&p](std::uint32_t v) {
        // Writes the low byte first: 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // A table takes 5 bytes for its tag and count, then 6 for each entry: key tag, four key bytes
    // and a null value. Two entries make 17 bytes. The size sums in the benchmarks below depend on
    // this layout.
    auto table = [&] {
        p.push_back(14);
        u32(entries);
        for (std::uint32_t k = 0; k < entries; ++k) {
            p.push_back(2);
            // The multiplier is odd, so multiplying modulo 2^32 maps different k to different
            // keys; unsigned wrap-around is well defined.
            u32(k * 2654435761u);   // distinct, out of order
            p.push_back(0);
        }
    };
    if (tables == 0) {
        table();
        return p;
    }
    p.push_back(13);
    u32(tables);
    for (std::uint32_t t = 0; t < tables; ++t) table();
    return p;
}

// Times only the decode call and checks that its outcome matches refused. A payload meant to be
// refused must return false and an accepted one true, so equality of the two flags is the error
// case.
void DecodeBench(benchmark::State& state, const std::vector<std::uint8_t>& payload, bool refused) {
    RoomMessage m;
    std::string error;
    std::vector<double> ms;
    for (auto _ : state) {
        const double t0 = Seconds();
        const bool ok = DecodeRoomPayload(payload.data(), payload.size(), m, error);
        ms.push_back((Seconds() - t0) * 1e3);
        if (ok == refused) state.SkipWithError("unexpected decode result");
    }
    std::sort(ms.begin(), ms.end());
    state.counters["payload_bytes"] = static_cast<double>(payload.size());
    if (!ms.empty()) {
        state.counters["decode_ms_median"] = ms[ms.size() / 2];
        state.counters["decode_ms_max"] = ms.back();
    }
}

// The largest table the limit lets through would be 174,761 keys: refused at its count.
void BM_HostileTableFrameDecode(benchmark::State& state) {
    // Solves the layout for the entry count: 8 bytes go to the payload start and the table header,
    // 6 to each key. With 1,048,576 bytes that gives 174,761 keys and a payload of 1,048,574
    // bytes, just inside the frame limit, so size alone does not rule it out.
    const auto payload = TablePayload(0, static_cast<std::uint32_t>((kMaxRoomFrame - 8) / 6));
    DecodeBench(state, payload, true);
}
BENCHMARK(BM_HostileTableFrameDecode)->Iterations(50);

// The worst accepted frame: as many tables at the entry limit as 1 MiB holds.
void BM_LargestAcceptedTablesFrameDecode(benchmark::State& state) {
    const std::uint32_t perTable = static_cast<std::uint32_t>(kMaxRoomTableEntries);
    // The 16 bytes held back cover the 8 bytes of payload start and array header with some to
    // spare, and the division rounds down so the payload stays within the limit. If the entry
    // limit were 1,000, a table would take 6,005 bytes and 174 would fit.
    const auto tables = static_cast<std::uint32_t>((kMaxRoomFrame - 16) / (5 + 6 * perTable));
    const auto payload = TablePayload(tables, perTable);
    DecodeBench(state, payload, false);
}
BENCHMARK(BM_LargestAcceptedTablesFrameDecode)->Iterations(50);

// A bystander's ping sent right after the last byte of a hostile frame of the 1 MiB limit
// (174,761 table keys, before any hello): its round trip through the service.
void BM_LoopbackBystanderWhileAHostileFrameDecodes(benchmark::State& state) {
    RoomServer server;
    if (!server.Start(0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    WirePeer bystander;
    bystander.Connect(server.port());
    bystander.Send({RoomOp::Hello, {std::string("app"), std::string("23.0"), std::string("b"), std::string("eu")}});
    auto payload = TablePayload(0, static_cast<std::uint32_t>((kMaxRoomFrame - 8) / 6));
    std::vector<std::uint8_t> frame(4);
    // Puts the payload's length in front, low byte first, as this frame is assembled by hand:
    // 1,048,574 becomes FE FF 0F 00.
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(payload.size() >> (8 * i));
    frame.insert(frame.end(), payload.begin(), payload.end());
    std::vector<double> us;
    std::int32_t stamp = 0;
    for (auto _ : state) {
        // A new connection for each iteration makes the big frame the first thing the service
        // receives on it.
        WirePeer hostile;
        hostile.Connect(server.port());
        hostile.SendBytes({frame.begin(), frame.end() - 1});
        // The last byte goes separately so that the frame cannot be complete before this point.
        // The timer then starts as decoding becomes possible, and the long transfer before it is
        // left out.
        hostile.SendBytes({frame.back()});
        const double t0 = Seconds();
        // A new number for each ping ties the answer to this iteration, so a late Pong to an
        // earlier ping is not mistaken for it.
        bystander.Send({RoomOp::Ping, {++stamp}});
        bool answered = false;
        // An unanswered ping ends after 30 seconds and still adds its sample, so a stall shows up
        // in the maximum.
        while (!answered && Seconds() - t0 < 30) {
            bystander.Poll();
            for (const auto& m : bystander.received) answered |= m.op == RoomOp::Pong && m.At<std::int32_t>(0) == stamp;
        }
        us.push_back((Seconds() - t0) * 1e6);
        bystander.received.clear();
        // Polls the other connection until it reports nothing further, so that one iteration's
        // exchange is finished before the next peer connects.
        while (hostile.Poll()) {}
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["bystander_rtt_us_median"] = us[us.size() / 2];
        state.counters["bystander_rtt_us_max"] = us.back();
    }
    server.Stop();
}
BENCHMARK(BM_LoopbackBystanderWhileAHostileFrameDecodes)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
