// The state call between two clients of one room: the owner's change reaches every copy; a
// call from anyone else, or with a state out of range, changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "BareCar.h"
#include "car/vehicle/CarPhysicsController.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using State = CarPhysicsController::CarPhysicsState;

namespace {

// Both clients live in one process and share one hub. Each has its own car object, and the two
// objects carry the same view id and owner, which makes them copies of one car.
class CarStateRoomTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hub = std::make_unique<platform::RoomHub>();
        for (auto* c : {&a, &b}) {
            *c = std::make_unique<platform::RoomClient>(hub->Connector());
            (*c)->ConnectToRegion("eu");
        }
        Service();
        // The room has to exist before the other client can join it, hence the rounds of Service
        // between the calls.
        a->CreateRoom("r", {});
        Service();
        b->JoinRoom("r");
        Service();
        platform::RoomClient::SetGame(a.get());   // this process plays as a
        mine = Car(*a, "mine");
        copy = Car(*b, "copy");
        RunFrames(1);
    }
    void TearDown() override {
        // The static game pointer is cleared before the client it refers to is freed, and the
        // clients go before the hub that gave them their connectors.
        platform::RoomClient::SetGame(nullptr);
        a.reset();
        b.reset();
        hub.reset();
        EngineFixture::TearDown();
    }
    // Calls travel only while the clients are serviced, so both are pumped after each 0.05 s
    // frame. The default of 5 frames covers 0.25 s.
    void Service(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1, 0.05);
            a->Service();
            b->Service();
        }
    }
    CarPhysicsController* Car(platform::RoomClient& client, const char* name) {
        BareCar car = BareCar::Make(name);
        auto* view = car.object->AddComponent<platform::NetworkView>();
        view->view.viewId = 1001;
        // The owner is a's player on both copies, whichever client the view belongs to. That is
        // why copy->ChangeState is refused on b's side.
        view->view.ownerActor = a->LocalPlayer().actor;
        view->SetClient(&client);
        auto* presets = car.object->AddComponent<CarPhysicsController>();
        // The last number is the motorMax expected in the Drift state, 2 against the unchanged 1,
        // so a test can tell that the state was applied and not just stored.
        presets->physicsValues = {{"motorMax", 0, -1, -1, 3.0f, 2.0f}};
        return presets;
    }
    const platform::RoomView& View(CarPhysicsController* c) const {
        return c->GetComponent<platform::NetworkView>()->view;
    }

    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> a, b;
    CarPhysicsController* mine = nullptr;
    CarPhysicsController* copy = nullptr;
};

TEST_F(CarStateRoomTest, OwnersChangeReachesEveryClient) {
    ASSERT_TRUE(b->InRoom());
    mine->ChangeState(4);
    Service();
    EXPECT_EQ(mine->carPhysicsState(), State::Drift);
    EXPECT_EQ(copy->carPhysicsState(), State::Drift);
    EXPECT_FLOAT_EQ(copy->carControl->motorMax, 2.0f);
}

TEST_F(CarStateRoomTest, NonOwnerAndOutOfRangeCallsChangeNothing) {
    DebugLogCapture debug;
    copy->ChangeState(3);   // not this client's car: nothing is sent
    Service();
    EXPECT_EQ(mine->carPhysicsState(), State::Normal);
    // Sent anyway by the other player, or by the owner with a state out of range.
    b->Call(View(copy), "ChangeStateRPC", platform::RoomClient::Target::All, {std::int32_t{3}});
    a->Call(View(mine), "ChangeStateRPC", platform::RoomClient::Target::All, {std::int32_t{9}});
    Service();
    EXPECT_EQ(mine->carPhysicsState(), State::Normal);
    EXPECT_EQ(copy->carPhysicsState(), State::Normal);
    EXPECT_FLOAT_EQ(copy->carControl->motorMax, 1.0f);
    // Two bad calls, each delivered to both clients, make 2 x 2 = 4 errors.
    EXPECT_GE(debug.Errors(), 4) << "each rejected call is logged on both clients";
}

} // namespace
