// The session on the room service: its view and the room callbacks it hears.
#include <gtest/gtest.h>

#include <memory>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "engine/GameObject.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

namespace {

// Counts the two room callbacks instead of acting on them, so a test can tell exactly how many
// reached the session.
class ListeningSession : public GameSession {
public:
    int joined = 0;
    int left = 0;
    void OnRoomPlayerJoined(const platform::RoomPlayer&) override { ++joined; }
    void OnRoomPlayerLeft(const platform::RoomPlayer&) override { ++left; }
};

// Two clients share one in-process hub. By the time a test starts, a has created room "r" and is
// the game's client, while b is connected but outside, so the test decides when b comes and goes.
class SessionRoom : public EngineFixture {
protected:
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> a, b;
    void SetUp() override {
        EngineFixture::SetUp();
        hub = std::make_unique<platform::RoomHub>();
        for (auto* c : {&a, &b}) {
            *c = std::make_unique<platform::RoomClient>(hub->Connector());
            (*c)->ConnectToRegion("eu");
        }
        // The connection needs serviced frames to complete, so the room is only requested after
        // this step, and the request gets its own step before a becomes the game's client.
        Step();
        a->CreateRoom("r", {});
        Step();
        platform::RoomClient::SetGame(a.get());
    }
    void TearDown() override {
        engine::DestroyImmediate(engine::GameObject::Find("MAIN"));
        // The game's pointer is cleared before the client it names is freed, and the hub goes last
        // because both clients hold its connector.
        platform::RoomClient::SetGame(nullptr);
        a.reset();
        b.reset();
        hub.reset();
        EngineFixture::TearDown();
    }
    // One pass runs a frame and then services a before b, so a message that b sends while being
    // serviced can reach a in the next pass at the earliest. The default of five leaves room for
    // such exchanges.
    void Step(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1, 0.05);
            a->Service();
            b->Service();
        }
    }
};

TEST_F(SessionRoom, AConnectedSessionTakesView2InGroup10AndHearsTheRoom) {
    auto* main = engine::GameObject::Create("MAIN");
    auto* session = main->AddComponent<ListeningSession>();
    auto* view = main->GetComponent<platform::NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->view.viewId, 2);
    EXPECT_EQ(view->view.group, 10);
    b->JoinRoom("r");
    Step();
    EXPECT_EQ(session->joined, 1);
    main->SetActive(false);   // no longer a callback target
    // The component still exists when b leaves, so a count of zero shows that being inactive is
    // enough to stop delivery.
    b->LeaveRoom();
    Step();
    EXPECT_EQ(session->left, 0);
}

TEST_F(SessionRoom, AnOfflineSessionHasNoView) {
    // Client a stays connected and in its room; only the game's pointer is cleared, so the view
    // must depend on that pointer.
    platform::RoomClient::SetGame(nullptr);
    auto* main = engine::GameObject::Create("MAIN");
    main->AddComponent<GameSession>();
    EXPECT_EQ(main->GetComponent<platform::NetworkView>(), nullptr);
}

} // namespace
