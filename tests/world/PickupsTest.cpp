/*
 * Tests two kinds of pick-up in a loaded level. The first half moves cars through a spawner's
 * volume and checks the tank, the spawned object and the wait for the next one. The second half
 * connects two room clients to one hub inside the test and checks that a supply drop appears for
 * both and goes away on time. Nothing advances by itself: the tests step the world, and the
 * clients exchange messages only when Service is called.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LevelFixture.h"
#include "car/input/RelayGUIInput.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "world/CameraFacing.h"
#include "multiplayer/NetworkInstantiate.h"
#include "world/NosGiftSpawner.h"
#include "world/SupplySpawnPoint.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class NosGiftTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        spawner = Level("NosGiftSpawner")->GetComponent<NosGiftSpawner>();
        relay = RelayGUIInput::instance.get();
        player = MakeCar(-1, true, Vector3(-30, 0.5f, 20));
        computer = MakeCar(-2, false, Vector3(-40, 0.5f, 20));
        Step();
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them.
        ASSERT_TRUE(spawner && relay && player && computer);
        ASSERT_TRUE(spawner->spawned);
    }
    // Drives the car into the spawner's volume and out again.
    void PassThrough(NetworkRigidbody* car) {
        const Vector3 at = spawner->transform()->position();
        // The car is placed, not driven. One step inside gives the entry, and the step 20 units
        // away ends it, so that the next call counts as a new entry.
        car->transform()->SetPosition(Vector3(at.x, 0.5f, at.z));
        Step();
        car->transform()->SetPosition(Vector3(at.x + 20.0f, 0.5f, at.z));
        Step();
    }

    NosGiftSpawner* spawner = nullptr;
    RelayGUIInput* relay = nullptr;
    NetworkRigidbody* player = nullptr;
    NetworkRigidbody* computer = nullptr;
};

TEST_F(NosGiftTest, AFullTankLeavesThePickUpInPlace) {
    relay->readyTimeNos = relay->nosTankMax;
    // Kept to show that the same object is still there afterwards, not a fresh one in its place.
    GameObject* pickup = spawner->spawned.get();
    PassThrough(player);
    EXPECT_EQ(spawner->spawned.get(), pickup);
    EXPECT_EQ(relay->readyTimeNos, relay->nosTankMax);
    EXPECT_EQ(CountNamed("NosCollectEffect"), 0);
}

TEST_F(NosGiftTest, ThePlayerCollectsOnceThenEntriesAreIgnoredUntilTheNext) {
    relay->readyTimeNos = 1.0f;
    PassThrough(player);
    EXPECT_EQ(relay->readyTimeNos, relay->nosTankMax);
    EXPECT_TRUE(spawner->done);
    EXPECT_FALSE(spawner->spawned);
    EXPECT_EQ(CountNamed("NosCollectEffect"), 1);
    // Lowered again so that a second refill would show.
    relay->readyTimeNos = 1.0f;
    PassThrough(player);
    EXPECT_EQ(relay->readyTimeNos, 1.0f);
    EXPECT_EQ(CountNamed("NosCollectEffect"), 1);
    StepSeconds(30.0);
    ASSERT_TRUE(spawner->spawned);
    // The next pick-up also clears done, which is what lets the player collect again.
    EXPECT_FALSE(spawner->done);
    PassThrough(player);
    EXPECT_EQ(relay->readyTimeNos, relay->nosTankMax);
}

TEST_F(NosGiftTest, AComputerCarTakesItAndTheNextComesThirtyGameSecondsLater) {
    relay->readyTimeNos = 1.0f;
    PassThrough(computer);
    EXPECT_FALSE(spawner->spawned);
    EXPECT_EQ(relay->readyTimeNos, 1.0f);
    // A computer car's take leaves done unset; in the wait that follows it is the missing pick-up
    // that leaves the player empty-handed.
    EXPECT_FALSE(spawner->done);
    // During the wait the player's car finds nothing to take.
    PassThrough(player);
    EXPECT_EQ(relay->readyTimeNos, 1.0f);
    EXPECT_EQ(CountNamed("NosCollectEffect"), 0);
    // Four frames of the wait have gone by.
    RunGameSeconds(30.0 - 0.08 - 0.1, 0.02);
    // The wait so far is 0.08 + 29.82 = 29.9 seconds; the next 0.2 takes it to 30.1, past the
    // limit.
    EXPECT_FALSE(spawner->spawned);
    RunGameSeconds(0.2, 0.02);
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(spawner->spawned->transform()->parent(), spawner->transform());
    EXPECT_EQ(spawner->spawned->transform()->position(), spawner->transform()->position());
}

TEST_F(NosGiftTest, ThePickUpFacesTheMainCameraElseWarns) {
    auto* look = spawner->spawned->GetComponentInChildren<LookAtTheTargetVisible>(true);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->target.get(), engine::Camera::main()->transform());

    engine::Resources::RegisterTemplate("PlainGift", [] { return GameObject::Create("PlainGift"); });
    spawner->nosObject = engine::Resources::LoadTemplate("PlainGift");
    // The old pick-up is removed and a frame run first, so that the object found after spawnNos is
    // the new one.
    engine::Destroy(spawner->spawned.get());
    Step();
    spawner->spawnNos();
    EXPECT_TRUE(debugLog.Has("LookAtTheTargetVisible is null"));
    // The warning does not stop the spawn.
    EXPECT_TRUE(spawner->spawned);

    spawner->nosObject = engine::Resources::LoadTemplate("NosGift");
    // The main camera is found by its tag, so changing the tag leaves the level without one.
    Level("MainCamera")->SetTag("Untagged");
    spawner->spawnNos();
    EXPECT_TRUE(debugLog.Has("main camera is null"));
}

class SupplyTest : public LevelFixture {
protected:
    // The hub and its clients live on the test's clock, so they are made after set-up.
    void Meet() {
        hub = std::make_unique<platform::RoomHub>();
        meClient = std::make_unique<platform::RoomClient>(hub->Connector());
        peerClient = std::make_unique<platform::RoomClient>(hub->Connector());
        for (auto* c : {&me(), &peer()}) {
            c->ConnectToRegion("eu");
            // Installed before either client enters the room, so both are ready when the first
            // drop is announced.
            NetworkInstantiate::Install(*c);
        }
        // Connecting, creating and joining each take effect through Service, and the peer can only
        // join a room that already exists.
        Service();
        me().CreateRoom("r", {});
        Service();
        peer().JoinRoom("r");
        Service();
        ASSERT_TRUE(peer().InRoom());
        platform::RoomClient::SetGame(&me());
    }
    void Service() {
        // Without Meet there are no clients, and me() would dereference null.
        if (!hub) return;
        for (int i = 0; i < 5; ++i) {
            me().Service();
            peer().Service();
        }
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the
        // division falls just short of a whole number.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            Step();
            Service();
        }
    }

    platform::RoomClient& me() { return *meClient; }
    platform::RoomClient& peer() { return *peerClient; }
    void TearDown() override {
        // The game's pointer to me() is cleared before that client is destroyed, and the clients
        // go before the hub they connect to. After a test without Meet the resets do nothing.
        platform::RoomClient::SetGame(nullptr);
        peerClient.reset();
        meClient.reset();
        hub.reset();
        LevelFixture::TearDown();
    }

    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> meClient, peerClient;
};

TEST_F(SupplyTest, ADropAppearsOnceOnEveryClientAndGoesAfterItsDelay) {
    Meet();
    auto* point = Level("SupplySpawnPoint")->GetComponent<SupplySpawnPoint>();
    // 2 is a delay in seconds and -1 means the drop stays. The order matters: the first pass ends
    // with no crates, so the counts of the second are its own.
    for (int destroyAfter : {2, -1}) {
        point->destroyAfter = destroyAfter;
        point->SendMessage("Spawn");
        const std::int32_t id = point->createdViewId;
        Run(0.04);
        // Both clients share one scene here. The same view id leads each to its own object, which
        // is why one drop counts as two crates.
        GameObject* mine = NetworkInstantiate::Find(id, &me());
        GameObject* theirs = NetworkInstantiate::Find(id, &peer());
        ASSERT_TRUE(mine && theirs) << destroyAfter;
        EXPECT_NE(mine, theirs);
        EXPECT_EQ(point->created.get(), mine);
        EXPECT_EQ(mine->transform()->position(), point->transform()->position());
        EXPECT_EQ(CountNamed("SupplyCrate"), 2);
        // 0.04 + 1.9 = 1.94 seconds is just short of the delay; another 0.2 passes it.
        Run(1.9);
        EXPECT_EQ(CountNamed("SupplyCrate"), 2);
        Run(0.2);
        EXPECT_EQ(CountNamed("SupplyCrate"), destroyAfter == -1 ? 2 : 0) << destroyAfter;
    }
    Run(10.0);
    EXPECT_EQ(CountNamed("SupplyCrate"), 2);
    platform::RoomClient::SetGame(nullptr);
}

TEST_F(SupplyTest, OfflineADropIsLoggedAndNothingIsCreated) {
    auto* point = Level("SupplySpawnPoint")->GetComponent<SupplySpawnPoint>();
    // Meet was not called, so there is no room to create the drop in.
    point->Spawn();
    Step();
    EXPECT_TRUE(debugLog.Has("SupplySpawnPoint : not in a room, SupplyCrate is not created"));
    EXPECT_FALSE(point->created);
    EXPECT_EQ(CountNamed("SupplyCrate"), 0);
}

TEST_F(SupplyTest, TheLeftoversOnlyLog) {
    GameObject* item = GameObject::Create("Crate7");
    item->AddComponent<SupplySupportItem>();
    Step();
    EXPECT_TRUE(debugLog.Has("============================ not used ============"));
    item->SetActive(false);
    EXPECT_TRUE(debugLog.Has("OnDeactivated Crate7"));
    // Destroyed immediately, so the message is expected without another step.
    engine::DestroyImmediate(item);
    EXPECT_TRUE(debugLog.Has("OnDestroyed Crate7"));
}

} // namespace
