// A player property written again and again through the in-process room service, as a
// session submits its clock each second: once warm, the writer's send, the service's merge
// and fan-out and the three peers' decoding and merging allocate nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyTable.h"
#include "platform/RoomCallbacks.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/AllocationProbe.h"
#include "support/RoomTestKit.h"

using namespace platform;

namespace {

// Counts the notices a peer receives and keeps the last value it saw.
struct HubPropsWatcher : InRoomCallbacks {
    int notices = 0;
    std::int64_t last = 0;
    void OnPlayerPropertiesUpdate(const RoomPlayer&, const PropertyTable& changes, const PropertyChange&) override {
        ++notices;
        last = PropertyOr<std::int64_t>(changes, "ServerTime", -1);
    }
};

TEST(HubPropertiesAllocationTest, APlayerPropertyWrittenEachFrameAllocatesNothingOnceWarm) {
    double now = 0.0;
    auto clock = [&now] { return now; };
    RoomHub hub(RoomHostOptions{}, clock);
    std::vector<std::unique_ptr<RoomClient>> clients;
    std::vector<HubPropsWatcher> watchers(3);
    auto serviceAll = [&] {
        for (auto& c : clients) c->Service();
    };
    clients = ClientsInOneRoom(hub, clock, 4);
    for (auto& c : clients) ASSERT_TRUE(c->InRoom());
    for (int p = 0; p < 3; ++p) clients[static_cast<std::size_t>(p) + 1]->AddCallbackTarget(&watchers[static_cast<std::size_t>(p)]);
    const std::int32_t writer = clients[0]->LocalPlayer().actor;

    PropertyTable change;
    std::int64_t clockValue = 1000;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.02;
            change.Set(std::string("ServerTime"), ++clockValue);
            clients[0]->SetPlayerProperties(writer, change);
            serviceAll();
            serviceAll();
        }
    };
    frames(50);   // warm: buffers and tables grown, pings answered

    const long long before = AllocationProbe::TotalAllocations();
    frames(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    for (const auto& w : watchers) {
        EXPECT_GE(w.notices, 350);
        EXPECT_EQ(w.last, clockValue);
    }
    // Every peer's copy of the writer's table holds the last value.
    for (std::size_t p = 1; p < clients.size(); ++p) {
        const RoomPlayer* seen = clients[p]->Player(writer);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(PropertyOr<std::int64_t>(seen->customProperties, "ServerTime", -1), clockValue);
    }
    for (int p = 0; p < 3; ++p) clients[static_cast<std::size_t>(p) + 1]->RemoveCallbackTarget(&watchers[static_cast<std::size_t>(p)]);
}

} // namespace
