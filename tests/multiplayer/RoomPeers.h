/*
 * Puts several room clients on one in-process hub and moves them together. Add connects a client,
 * Meet gathers clients in a room, and both rely on Step, which advances the shared clock and
 * services every client.
 */
#pragma once
// Clients of one in-process room hub on a manual clock, each with a recorder; the tests
// script every side.
#include <memory>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/RoomTestKit.h"

struct RoomPeer {
    std::unique_ptr<platform::RoomClient> client;
    RoomRecorder rec;
    platform::RoomClient* operator->() { return client.get(); }
    std::int32_t actor() const { return client->LocalPlayer().actor; }
};

class RoomPeers {
public:
    // The clock callbacks capture this, so the object must stay where it was built.
    explicit RoomPeers(engine::ManualClock& clock, platform::RoomHostOptions options = {})
        : clock_(clock), hub(std::make_unique<platform::RoomHub>(std::move(options), [this] { return clock_.Now(); })) {}

    // Peers are held by pointer, so the returned reference survives later calls. The recorder is
    // attached before connecting so that it can catch the first events.
    RoomPeer& Add(const std::string& nick) {
        auto p = std::make_unique<RoomPeer>();
        p->client = std::make_unique<platform::RoomClient>(hub->Connector(), [this] { return clock_.Now(); });
        p->client->appId = "app";
        p->client->appVersion = "23.0";
        p->client->SetNickname(nick);
        p->rec.AttachTo(*p->client);
        p->client->ConnectToRegion("eu");
        peers.push_back(std::move(p));
        Step();
        return *peers.back();
    }
    void Step(int frames = 4, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(dt);
            for (auto& p : peers) p->client->Service();
        }
    }
    // The first creates "r", the others join in order.
    void Meet(const std::vector<RoomPeer*>& who, std::int32_t max = 8) {
        who[0]->client->CreateRoom("r", GameRoomOptions(max, {}));
        Step();
        for (std::size_t i = 1; i < who.size(); ++i) {
            who[i]->client->JoinRoom("r");
            Step();
        }
    }

    engine::ManualClock& clock_;
    // Declared before peers, so the clients are destroyed first.
    std::unique_ptr<platform::RoomHub> hub;
    std::vector<std::unique_ptr<RoomPeer>> peers;
};
