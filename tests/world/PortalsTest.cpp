/*
 * Checks how portals and mirrors move a car around a ring of spawn points, what picture a mirror
 * shows and which car sets off the portal effect. The fixture takes the level's PortalManager and
 * adds one car, then runs a step before the test body starts. Some tests call TeleportCar directly
 * and read the result with no step in between; others place the car inside a trigger volume and
 * let a step notice it. The manager and each mirror keep their own _lastSpawnPoint, which starts
 * at -1 and moves on twice per teleport, once for the position and once for the rotation.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "content/TestCar.h"
#include "content/TestLevelLooks.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "world/Portals.h"

using engine::Vector3;

namespace {

class PortalsTest : public LevelFixture {
protected:
    // An ASSERT that fails here ends SetUp, and GoogleTest then skips the test body, so the tests
    // can use manager and car without checking them again. The closing Step gives the new car a
    // frame before it is moved.
    void SetUp() override {
        LevelFixture::SetUp();
        DrawEveryFrame();
        manager = PortalManager::instance();
        ASSERT_NE(manager, nullptr);
        car = MakeCar(-1, true, Vector3(0, 0.5f, 20));
        ASSERT_NE(car, nullptr);
        Step();
    }
    CarControl* Control() const { return car->GetComponent<CarControl>(); }
    // Reads the ring afresh at each call, so it follows a test that resizes spawnPoints. The index
    // has to lie inside the current ring, as nothing checks it here.
    Vector3 Point(int i) const { return manager->spawnPoints[static_cast<std::size_t>(i)]->position(); }
    float Yaw(int i) const { return manager->spawnPoints[static_cast<std::size_t>(i)]->rotation().eulerAngles().y; }
    // Takes two indices because a teleport reads the position from one spawn point and the
    // rotation from the next. Of the rotation only the yaw is compared, in degrees.
    void ExpectAt(int position, int rotation, const char* what) const {
        EXPECT_LT(Vector3::Distance(car->transform()->position(), Point(position)), 1e-4f) << what;
        EXPECT_NEAR(car->transform()->rotation().eulerAngles().y, Yaw(rotation), 1e-3f) << what;
    }
    // Puts the car inside a trigger volume and runs a step.
    void DriveInto(const char* volume) {
        // One unit below the volume's centre. The car is set there directly, without driving, and
        // the step afterwards is what lets the trigger react.
        car->transform()->SetPosition(Level(volume)->transform()->position() + Vector3(0, -1.0f, 0));
        Step();
    }

    // Plain pointers to components that live in the scene; neither is owned here, and a test that
    // destroys the object must not use its pointer afterwards.
    PortalManager* manager = nullptr;
    NetworkRigidbody* car = nullptr;
};

TEST_F(PortalsTest, EachTeleportTakesPositionAndRotationFromSuccessivePoints) {
    // Pairs of position index and rotation index for three points. From -1 the first teleport
    // takes 0 and 1, the second takes 2 and wraps to 0, the third takes 1 and 2, and the fourth is
    // back at 0 and 1.
    const int expected[][2] = {{0, 1}, {2, 0}, {1, 2}, {0, 1}};
    for (const auto& e : expected) {
        manager->TeleportCar(Control());
        ExpectAt(e[0], e[1], "three points");
    }
    manager->spawnPoints.resize(1);
    // The four teleports above leave the index at 1, which lies outside a ring of one, so it goes
    // back to its start value. With a single point both advances land on 0, and position and
    // rotation come from the same place.
    manager->_lastSpawnPoint = -1;
    for (int i = 0; i < 2; ++i) {
        manager->TeleportCar(Control());
        ExpectAt(0, 0, "one point");
    }
}

TEST_F(PortalsTest, TheVelocityHalvesAndTheSpinStays) {
    engine::Rigidbody* body = car->rigidbody();
    // Every component differs from zero, so a halving that missed one axis would show: (4, 2, -6)
    // has to become (2, 1, -3). No step runs before the checks, which keeps gravity and damping
    // out of the numbers.
    body->SetVelocity(Vector3(4, 2, -6));
    body->SetAngularVelocity(Vector3(0.5f, 1, 0));
    manager->TeleportCar(Control());
    EXPECT_LT(Vector3::Distance(body->velocity(), Vector3(2, 1, -3)), 1e-4f);
    EXPECT_LT(Vector3::Distance(body->angularVelocity(), Vector3(0.5f, 1, 0)), 1e-4f);
}

TEST_F(PortalsTest, OnlyTheColliderNamedCarColiderCountsInAnyCase) {
    // Looked up once, before the loop, because the path contains the name that the loop changes;
    // after the first rename the same Find would come back empty.
    engine::GameObject* colider = car->transform()->Find("Body/CarColider")->gameObject();
    struct Case { const char* name; bool moves; };
    // The match ignores case but wants the whole name with its single l: "carcollider" and "Car"
    // fail, while "CARCOLIDER" passes.
    for (const Case& c : {Case{"carcollider", false}, Case{"Car", false}, Case{"CarColider", true}, Case{"CARCOLIDER", true}}) {
        colider->SetName(c.name);
        // A refused car is still standing in the volume from the case before. Moving it out and
        // running a step makes the next DriveInto a new entry.
        car->transform()->SetPosition(Vector3(0, 0.5f, 20));
        Step();
        DriveInto("Portal");
        // A car that was not moved stays about one unit from the portal's centre, so 10 units
        // separates the two outcomes clearly.
        const bool moved = Vector3::Distance(car->transform()->position(), Level("Portal")->transform()->position()) > 10.0f;
        EXPECT_EQ(moved, c.moves) << c.name;
    }
}

TEST_F(PortalsTest, ACarWithoutNetworkComponentOrAnEmptyRingStays) {
    // This car has a CarControl but no network component. Both it and the null argument have to be
    // turned away before the index moves, hence the check for -1 below.
    engine::GameObject* plain = content::BuildTestCar(Vector3(10, 0.5f, 20));
    manager->TeleportCar(plain->GetComponent<CarControl>());
    EXPECT_EQ(plain->transform()->position(), Vector3(10, 0.5f, 20));
    manager->TeleportCar(nullptr);
    EXPECT_EQ(manager->_lastSpawnPoint, -1);

    // An empty ring must leave everything alone: the position, the index and also the velocity,
    // which would read 4 instead of 8 if the halving ran before the ring was checked.
    manager->spawnPoints.clear();
    car->rigidbody()->SetVelocity(Vector3(0, 0, 8));
    const Vector3 before = car->transform()->position();
    manager->TeleportCar(Control());
    EXPECT_EQ(car->transform()->position(), before);
    EXPECT_EQ(manager->_lastSpawnPoint, -1);
    EXPECT_LT(Vector3::Distance(car->rigidbody()->velocity(), Vector3(0, 0, 8)), 1e-4f);
}

TEST_F(PortalsTest, OnlineAnotherPlayersCarIsNotMovedHere) {
    platform::RoomHub hub;
    platform::RoomClient client(hub.Connector());
    client.ConnectToRegion("eu");
    // The client makes progress only when it is serviced, so it gets a few rounds to finish
    // connecting; the ASSERT below confirms that they were enough.
    for (int i = 0; i < 5; ++i) client.Service();
    platform::RoomClient::SetGame(&client);
    ASSERT_TRUE(client.IsConnected());
    // The same car is tried twice and only ownership changes between the calls. The second call
    // lands on points 0 and 1, which shows that the refused one did not use up any spawn points.
    car->SetIsMine(false);
    const Vector3 before = car->transform()->position();
    manager->TeleportCar(Control());
    EXPECT_EQ(car->transform()->position(), before);
    car->SetIsMine(true);
    manager->TeleportCar(Control());
    ExpectAt(0, 1, "own car online");
    // The client is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    platform::RoomClient::SetGame(nullptr);
}

TEST_F(PortalsTest, AMirrorShowsItsDestinationsPictureAndSendsCarsToItsRing) {
    auto* a = Level("MirrorA")->GetComponent<PortalMirror>();
    auto* b = Level("MirrorB")->GetComponent<PortalMirror>();
    ASSERT_TRUE(a && b);
    // The picture belongs to the camera on the far end. The near end's surface uses that very
    // texture object, not a copy, which is why the pointers are compared below.
    engine::RenderTexture* picture = b->GetComponent<engine::Camera>()->targetTexture.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 256);
    EXPECT_EQ(picture->height(), 256);
    EXPECT_EQ(picture->depth(), 16);
    EXPECT_TRUE(picture->IsCreated());
    ASSERT_EQ(a->meshRenderer->sharedMaterials.size(), 1u);
    EXPECT_EQ(a->meshRenderer->sharedMaterial()->mainTexture().get(), picture);
    EXPECT_EQ(a->meshRenderer->sharedMaterial()->shader()->name(), "Mobile/Unlit (Supports Lightmap)");

    DriveInto("MirrorA");
    // The destination's ring is the one used: b moves from -1 to 1 through its two advances, while
    // a stays at -1. This also shows that arriving at b did not send the car on again.
    EXPECT_LT(Vector3::Distance(car->transform()->position(), b->spawnPoints[0]->position()), 1e-4f);
    EXPECT_EQ(b->_lastSpawnPoint, 1);
    EXPECT_EQ(a->_lastSpawnPoint, -1);
}

TEST_F(PortalsTest, EachMirrorEndIsDrawnWithWhatTheOtherEndsCameraSees) {
    // This test reads pixels, so real drawing has to be on before the steps run.
    engine::RenderSystem::SetEnabled(true);
    // A red board in front of the far end, where only its camera looks.
    engine::GameObject* board = engine::GameObject::Create("Board");
    board->transform()->SetPosition(Level("MirrorB")->transform()->position() + Vector3(0, 0, 12));
    content::level_looks::Show(board, content::level_looks::Box(Vector3(8, 8, 0.5f)),
                               content::level_looks::Glow(engine::Color(1, 0, 0, 1)));
    // A camera in front of the near end, looking at its surface.
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform()->SetPosition(Level("MirrorA")->transform()->position() + Vector3(0, 0, -4));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->depth = 50.0f;
    camera->fieldOfView = 20.0f;
    Step(2);
    auto* b = Level("MirrorB")->GetComponent<PortalMirror>();
    // The middle of the 256 x 256 picture, where the board straight ahead of the far camera must
    // appear.
    const engine::Color32 far = b->renderTexture->PixelAt(128, 128);
    EXPECT_EQ(far.r, 255);
    EXPECT_EQ(far.g, 0);
    const engine::RenderTexture& screen = engine::ScreenBuffer::Get();
    const engine::Color32 near = screen.PixelAt(screen.width() / 2, screen.height() / 2);
    EXPECT_EQ(near.r, 255) << int(near.g) << " " << int(near.b);
    EXPECT_EQ(near.g, 0);
}

TEST_F(PortalsTest, AMirrorWithoutDestinationIgnoresCarsAndShowsNoPicture) {
    auto* a = Level("MirrorA")->GetComponent<PortalMirror>();
    a->SetdestinationPortal(nullptr);
    auto* b = Level("MirrorB")->GetComponent<PortalMirror>();
    DriveInto("MirrorA");
    EXPECT_EQ(b->_lastSpawnPoint, -1);
    // The car is still beside MirrorA, and the far ring is more than 50 units away from there.
    EXPECT_GT(Vector3::Distance(car->transform()->position(), b->spawnPoints[0]->position()), 50.0f);

    // A fresh end without a destination, and one whose destination has no camera.
    engine::GameObject* lone = engine::GameObject::Create("Lone");
    auto* surface = engine::GameObject::Create("Surface")->AddComponent<engine::MeshRenderer>();
    auto* mirror = lone->AddComponent<PortalMirror>();
    // The renderer and the destination are set before the first Step, because that step is when
    // the mirrors prepare their surfaces and write the two log lines checked below.
    mirror->meshRenderer = surface;
    engine::GameObject* blind = engine::GameObject::Create("Blind");
    auto* blindMirror = blind->AddComponent<PortalMirror>();
    blindMirror->meshRenderer = engine::GameObject::Create("Surface2")->AddComponent<engine::MeshRenderer>();
    blindMirror->SetdestinationPortal(mirror);
    Step();
    // Without a picture the surface still gets a material; only its texture stays null.
    ASSERT_NE(surface->sharedMaterial(), nullptr);
    EXPECT_EQ(surface->sharedMaterial()->mainTexture(), nullptr);
    EXPECT_EQ(blindMirror->meshRenderer->sharedMaterial()->mainTexture(), nullptr);
    EXPECT_TRUE(debugLog.Has("PortalMirror : Lone has no destination"));
    EXPECT_TRUE(debugLog.Has("PortalMirror : the destination Lone has no camera picture"));
}

TEST_F(PortalsTest, ThePortalEffectReactsToThePlayersCurrentCarAlone) {
    auto* effect = Level("Portal")->GetComponent<PortalEffect>();
    ASSERT_NE(effect, nullptr);
    NetworkRigidbody* other = MakeCar(-2, false, Vector3(20, 0.5f, 20));
    Step();
    // Makes sure that the fixture's car is the current one; otherwise the two halves below would
    // prove nothing about whose car counts.
    ASSERT_EQ(RelayGUIInput::instance->currentCarObject.get(), car->gameObject());
    other->transform()->SetPosition(Level("Portal")->transform()->position() + Vector3(0, -1.0f, 0));
    Step();
    EXPECT_FALSE(effect->effect->activeSelf());
    DriveInto("Portal");
    EXPECT_TRUE(effect->effect->activeSelf());
}

TEST_F(PortalsTest, TheManagerIsCachedAndFoundAgainAfterADestroy) {
    EXPECT_EQ(PortalManager::instance(), manager);
    // Destroys at once and not at the end of the frame, so the very next instance() call must
    // notice that the cached manager is gone. The manager pointer is not used after this.
    engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(PortalManager::instance(), nullptr);
    auto* next = engine::GameObject::Create("Next")->AddComponent<PortalManager>();
    EXPECT_EQ(PortalManager::instance(), next);
}

} // namespace
