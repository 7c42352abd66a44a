// The race driver's head-cloth as a player meets it: on the test track the player's car
// carries it, drawn beside the driver's window, and it lifts and streams once the car drives.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "session/GameSession.h"
#include "world/GhutraAnimation.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

class RaceCarGhutraPlaythrough : public GarageStartFixture {
protected:
    void TearDown() override {
        Release(KeyCode::UpArrow);
        GarageStartFixture::TearDown();
    }
    // GHUTRA_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "GHUTRA_SHOTS", "/tmp/ghutra-" + name + ".png"); }

    // A box around the world point's pixel on the chase camera's frame, from the top-left.
    // Driving, the chase rig's own camera draws the road.
    static engine::Camera* RoadCamera() {
        if (engine::Camera* main = engine::Camera::main()) return main;
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->gameObject()->name() == "CameraRig") return c;
        return nullptr;
    }
    static PixelRect Around(Vector3 world, int half) {
        engine::Camera* camera = RoadCamera();
        if (!camera) return {};
        const Vector3 p = camera->WorldToScreenPoint(world);
        if (p.z <= 0.0f) return {};
        const int x = static_cast<int>(p.x), y = kHeight - static_cast<int>(p.y);
        return {x - half, y - half, 2 * half, 2 * half};
    }
    // The middle of the cloth's tail in the world.
    static Vector3 TailMiddle(engine::Transform* tail) { return tail->TransformPoint(Vector3(-0.14f, 0.0f, -0.37f)); }
};

TEST_F(RaceCarGhutraPlaythrough, ThePlayersCarWearsTheClothAndItStreamsOnceTheCarDrives) {
    DriveIntoTheTestTrack();
    if (HasFatalFailure()) return;
    GameSession* session = GameSession::Instance.get();
    engine::GameObject* car = session ? session->PlayerCar() : nullptr;
    ASSERT_TRUE(car);
    engine::Transform* tail = car->transform()->Find("Ghutra/Tail");
    ASSERT_TRUE(tail) << "no head-cloth on the player's car";
    auto* cloth = tail->parent()->gameObject()->GetComponent<GhutraAnimation>();
    ASSERT_TRUE(cloth && cloth->enabled());
    Step(2);

    const engine::Picture still = Frame();
    Save(still, "still");
    const Rgb white{247, 247, 242};
    EXPECT_TRUE(RectHasInk(still, Around(TailMiddle(tail), 14), white, 48, 6)) << "the hanging cloth is not drawn";
    EXPECT_LT(cloth->animSpeed, 0.2f);
    const float hanging = tail->localEulerAngles().x;

    Hold(KeyCode::UpArrow);
    RunSeconds(3.0);
    EXPECT_GT(cloth->animSpeed, 1.0f) << "the car drives, the cloth should wave";
    const engine::Picture driving = Frame();
    Save(driving, "driving");
    EXPECT_TRUE(RectHasInk(driving, Around(TailMiddle(tail), 14), white, 48, 6)) << "the streaming cloth is not drawn";
    // Hanging it points down; streaming it lies nearly flat behind the window.
    const float streaming = tail->localEulerAngles().x;
    auto pitch = [](float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; };
    EXPECT_LT(pitch(hanging), -60.0f) << hanging;
    EXPECT_GT(pitch(streaming), -30.0f) << streaming;
}

} // namespace
