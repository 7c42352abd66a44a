// A view streamed to three peers through the in-process room service: once warm, the sender's
// writing, the service's fan-out, the peers' reading and the pings allocate nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "platform/RoomView.h"
#include "support/AllocationProbe.h"
#include "support/RoomTestKit.h"

using namespace platform;

namespace {

TEST(HubStreamAllocationTest, StreamsToThreePeersAllocateNothingOnceWarm) {
    double now = 0.0;
    auto clock = [&now] { return now; };
    RoomHub hub(RoomHostOptions{}, clock);
    // The views outlive the clients they are registered with.
    RoomView sent;
    std::vector<std::unique_ptr<RoomView>> heard;
    std::vector<std::unique_ptr<RoomClient>> clients;
    auto serviceAll = [&] {
        for (auto& c : clients) c->Service();
    };
    clients = ClientsInOneRoom(hub, clock, 4);
    for (auto& c : clients) ASSERT_TRUE(c->InRoom());
    const std::int32_t actor = clients[0]->LocalPlayer().actor;

    int written = 0;
    sent.viewId = actor * 1000 + 1;
    sent.ownerActor = actor;
    sent.Observe([&](RoomStream& s) {
        ++written;
        s.SendNext(RoomVector{1.0f * static_cast<float>(written), 2, 3});
        s.SendNext(RoomRotation{0, 0, 0, 1});
        s.SendNext(written);
        s.SendNext(true);
    });
    clients[0]->RegisterView(&sent);
    std::vector<int> lastRead(3, 0);
    for (int p = 0; p < 3; ++p) {
        heard.push_back(std::make_unique<RoomView>());
        heard.back()->viewId = sent.viewId;
        heard.back()->ownerActor = actor;
        heard.back()->Observe([&lastRead, p](RoomStream& s) {
            s.ReceiveNext<RoomVector>();
            s.ReceiveNext<RoomRotation>();
            if (auto n = s.ReceiveNext<std::int32_t>()) lastRead[static_cast<std::size_t>(p)] = *n;
        });
        clients[static_cast<std::size_t>(p) + 1]->RegisterView(heard.back().get());
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.02;
            serviceAll();
            serviceAll();
        }
    };
    frames(200);   // warm: buffers grown, pings answered

    const long long before = AllocationProbe::TotalAllocations();
    frames(300);   // 6 s: 60 messages fanned out, six pings each
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_GE(written, 80);
    for (int read : lastRead) EXPECT_GE(read, written - 1);
}

} // namespace
