/*
 * Sets up the room service and its clients for tests that control every frame. The hub and all
 * clients read the same manual clock, which moves only in Step, so timing is repeatable. Add
 * connects a client, Meet brings several into room "r", and each peer's recorder keeps the notices
 * it received.
 */
#pragma once
// Clients of one in-process hub on a manual clock; tests script every side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/RoomTestKit.h"
#include "engine/Time.h"
#include "platform/RoomHub.h"
#include "support/LogCapture.h"

class RoomHubFixture : public ::testing::Test {
protected:
    struct Peer {
        std::unique_ptr<platform::RoomClient> client;
        RoomRecorder rec;
        // Lets a test write a->JoinRoom() for the client and a.rec for the recorder.
        platform::RoomClient* operator->() { return client.get(); }
    };

    engine::ManualClock clock;
    LogCapture log;
    std::unique_ptr<platform::RoomHub> hub;
    std::vector<std::unique_ptr<Peer>> peers;

    void SetUp() override { MakeHub({}); }
    void MakeHub(platform::RoomHostOptions options) {
        // Peers go before the hub they are connected to is replaced. References returned by Add
        // earlier are dead after this.
        peers.clear();
        hub = std::make_unique<platform::RoomHub>(std::move(options), [this] { return clock.Now(); });
    }

    Peer& Add(const std::string& nick, const std::string& version = "23.0") {
        auto p = std::make_unique<Peer>();
        p->client = std::make_unique<platform::RoomClient>(hub->Connector(), [this] { return clock.Now(); });
        p->client->appId = "app";
        p->client->appVersion = version;
        p->client->SetNickname(nick);
        p->rec.AttachTo(*p->client);
        p->client->ConnectToRegion("eu");
        // The vector holds pointers, so a Peer reference stays valid as more are added.
        peers.push_back(std::move(p));
        Step();
        return *peers.back();
    }
    void Step(int frames = 4, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            for (auto& p : peers) p->client->Service();
        }
    }
    // a creates "r" (capacity max), the others join it.
    void Meet(std::vector<Peer*> who, std::int32_t max = 4) {
        who[0]->client->CreateRoom("r", GameRoomOptions(max, {}));
        Step();
        // Joining one at a time fixes the actor numbers: the first in the list is 1, the next 2.
        for (std::size_t i = 1; i < who.size(); ++i) {
            who[i]->client->JoinRoom("r");
            Step();
        }
        for (auto* p : who) ASSERT_TRUE(p->client->InRoom());
    }
};
