/*
 * Checks that a component's state travels from the owner's game object to its copy on another
 * client. Two room clients share one in-process hub and one room, and each gets an object whose
 * NetworkView has the same view id. Step runs an engine frame and then services both clients,
 * which carries the owner's value across to the copy.
 */
#include <memory>

#include "engine/GameObject.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/EngineFixture.h"
#include "support/RoomTestKit.h"

using namespace platform;

namespace {

class Speedo : public NetworkBehaviour {
public:
    int value = 0;
    int created = 0;
    void OnNetworkCreated() override { ++created; }
    // One method serves both directions, so the writing and the reading side must agree on kind
    // and order. If no int32 can be read, the last value stays.
    void OnStateStream(RoomStream& s) override {
        if (s.IsWriting())
            s.SendNext(std::int32_t{value});
        else if (auto v = s.ReceiveNext<std::int32_t>())
            value = *v;
    }
};

class NetworkViewTest : public EngineFixture {
protected:
    std::unique_ptr<RoomHub> hub;
    std::unique_ptr<RoomClient> a, b;
    void SetUp() override {
        EngineFixture::SetUp();
        hub = std::make_unique<RoomHub>();
        for (auto* c : {&a, &b}) {
            *c = std::make_unique<RoomClient>(hub->Connector());
            (*c)->ConnectToRegion("eu");
        }
        // Connecting, creating and joining are requests answered over later frames. Each needs its
        // Step before the next one is made.
        Step();
        a->CreateRoom("r", {});
        Step();
        b->JoinRoom("r");
        Step();
    }
    void TearDown() override {
        // The clients were made from the hub's connector, so they go before the hub.
        a.reset();
        b.reset();
        hub.reset();
        EngineFixture::TearDown();
    }
    void Step(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1, 0.05);
            a->Service();
            b->Service();
        }
    }
    Speedo* Car(RoomClient& client, const char* name) {
        auto* go = engine::GameObject::Create(name);
        auto* view = go->AddComponent<NetworkView>();
        // The equal id ties both objects together. Client a created the room and so is actor 1,
        // which makes its object the owner's and b's the copy.
        view->view.viewId = 1001;
        view->view.ownerActor = 1;
        view->SetClient(&client);
        return go->AddComponent<Speedo>();
    }
};

TEST_F(NetworkViewTest, TheOwnersBehavioursStreamToTheCopies) {
    ASSERT_TRUE(b->InRoom());
    Speedo* mine = Car(*a, "mine");
    Speedo* copy = Car(*b, "copy");
    RunFrames(1);
    EXPECT_TRUE(mine->gameObject()->GetComponent<NetworkView>()->IsMine());
    EXPECT_FALSE(copy->gameObject()->GetComponent<NetworkView>()->IsMine());
    mine->value = 42;
    Step(10);
    EXPECT_EQ(copy->value, 42);
    copy->gameObject()->GetComponent<NetworkView>()->NetworkCreated();
    EXPECT_EQ(copy->created, 1);
    // A deactivated copy hears nothing more.
    copy->gameObject()->SetActive(false);
    // The owner goes on streaming, but the copy must keep 42 and not take 7.
    mine->value = 7;
    Step(10);
    EXPECT_EQ(copy->value, 42);
}

} // namespace
