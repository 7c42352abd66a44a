// The airport's scenery as a player meets it: from the garage through Single player and Free
// Drive to "AirportDrift"; the ad boards take the stand-in's pictures, a click on the ground
// walks the mechanic there, and on the throttle the mystery room opens round the car, the
// eagle takes off as the car passes and lands on a perch, and the crates burst at 15 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "GarageStartFixture.h"
#include "content/SceneryTrack.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "session/GameSession.h"
#include "world/CustomAdboard.h"
#include "world/Eagle.h"
#include "world/Exploder.h"
#include "world/MysteryRoom.h"
#include "world/PropAnimations.h"

namespace {

using content::SceneryPlaces;
using engine::KeyCode;
using engine::Vector3;

class SceneryTrackPlaythrough : public GarageStartFixture {
protected:
    void SetUp() override {
        HalweenBats::ResetForTests();
        GarageStartFixture::SetUp();
    }
    void TearDown() override {
        Release(KeyCode::UpArrow);
        GarageStartFixture::TearDown();
    }
    // SCENERY_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "SCENERY_SHOTS", "/tmp/scenery-" + name + ".png"); }

    static engine::GameObject* PlayerCar() {
        GameSession* session = GameSession::Instance.get();
        return session ? session->PlayerCar() : nullptr;
    }
    static Vector3 CarAt() {
        engine::GameObject* car = PlayerCar();
        return car ? car->transform()->position() : Vector3::zero();
    }
    // The world point's pixel on the chase camera's frame, from the top-left; a box around it.
    // The main camera, or in the garage the camera object of that name.
    static engine::Camera* ViewCamera() {
        if (engine::Camera* main = engine::Camera::main()) return main;
        engine::GameObject* named = engine::GameObject::Find("MainCamera");
        return named ? named->GetComponent<engine::Camera>() : nullptr;
    }
    static PixelRect Around(Vector3 world, int half) {
        engine::Camera* camera = ViewCamera();
        if (!camera) return {};
        const Vector3 p = camera->WorldToScreenPoint(world);
        if (p.z <= 0.0f) return {};
        const int x = static_cast<int>(p.x), y = kHeight - static_cast<int>(p.y);
        return {x - half, y - half, 2 * half, 2 * half};
    }
    static engine::Transform* Scenery(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("Scenery");
        return root ? root->transform()->Find(path) : nullptr;
    }
    static bool Drawn(const std::string& path) {
        engine::Transform* t = Scenery(path);
        auto* r = t ? t->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        return r && r->enabled();
    }
    // The board's picture as the stand-in serves it (256 x 128), else null.
    static std::shared_ptr<engine::Texture2D> Served(int board) {
        engine::Transform* t = Scenery("AdBoard" + std::to_string(board) + "/Picture");
        auto* r = t ? t->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        auto material = r ? r->sharedMaterial() : nullptr;
        auto picture = material ? std::dynamic_pointer_cast<engine::Texture2D>(material->mainTexture()) : nullptr;
        return picture && picture->width() == 256 ? picture : nullptr;
    }
    void HoldGasUntil(const std::function<bool()>& done, double seconds) {
        Hold(KeyCode::UpArrow);
        const bool held = StepUntil([&] { return done() || CarAt().z > 330.0f; }, seconds);
        ASSERT_TRUE(held && done()) << "car at " << CarAt().z;
    }
};

// The garage shows the eye on its back wall, turned to the camera, and the bats once the
// tutorial is over.
TEST_F(SceneryTrackPlaythrough, TheGarageShowsTheEyeAndTheBats) {
    engine::GameObject* eye = engine::GameObject::Find("MummyEye");
    engine::GameObject* bats = engine::GameObject::Find("HalloweenBats/Bats");
    ASSERT_TRUE(eye && bats);
    EXPECT_TRUE(HalweenBats::played);
    RunSeconds(2.0);
    const engine::Picture garage = Frame();
    Save(garage, "garage");
    engine::Camera* camera = ViewCamera();
    ASSERT_TRUE(camera);
    const Vector3 toCamera = (camera->transform()->position() - eye->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(eye->transform()->forward(), toCamera), 0.95f) << "the eye does not watch the camera";
    EXPECT_TRUE(RectHasInk(garage, Around(eye->transform()->position(), 36), {237, 230, 204}, 30, 40)) << "no eye";
    EXPECT_TRUE(RectHasInk(garage, Around(bats->transform()->position(), 30), {20, 15, 26}, 20, 10)) << "no bats";
    ExpectGolden(garage, "tests/playthrough/golden/scenery_garage.png", 24, 0.03);
}

TEST_F(SceneryTrackPlaythrough, TheBoardsTheMechanicTheRoomTheEagleAndTheCratesReactToThePlayer) {
    OpenFreeDriveOn("AirportDrift");
    if (HasFatalFailure()) return;
    ASSERT_NE(PlayerCar(), nullptr);
    Exploder* exploder = engine::FindObjectOfType<Exploder>();
    ASSERT_TRUE(exploder);
    const float levelStart = engine::Time::time() - engine::Time::timeSinceLevelLoad();
    EXPECT_NEAR(exploder->explosionTime, levelStart + SceneryPlaces::kExplosionDelay, 0.5f);
    engine::Transform* topCrate = Scenery("CratePile/Crate5");
    ASSERT_TRUE(topCrate);
    const Vector3 resting = topCrate->position();

    // The boards ask the stand-in for their pictures and show them.
    ASSERT_TRUE(StepUntil([] { return Served(1) && Served(2) && Served(3); }, 10.0));
    RunSeconds(0.2);
    const engine::Picture start = Frame();
    Save(start, "start");
    for (int i = 0; i < 3; ++i) {
        const engine::Color c = Served(i + 1)->GetPixel(20, 64);
        EXPECT_TRUE(RectHasInk(start, Around(SceneryPlaces::kBoards[i], 24), ToRgb(c), 40, 30))
            << "board " << i + 1 << " does not show its picture";
    }
    ExpectGolden(start, "tests/playthrough/golden/scenery_start.png", 24, 0.03);

    // A click on the ground by the mechanic walks the mechanic there.
    engine::GameObject* mechanic = engine::GameObject::Find("Mechanic");
    engine::GameObject* marker = engine::GameObject::Find("WalkTarget");
    ASSERT_TRUE(mechanic && marker);
    const Vector3 target = SceneryPlaces::kMechanic + Vector3(3.0f, 0.0f, 4.0f);
    const PixelRect spot = Around(target, 0);
    ASSERT_GT(spot.x, 0);
    Click(spot.x, spot.y);
    RunSeconds(2.5);
    Save(Frame(), "walked");
    EXPECT_LT(Vector3::Distance(marker->transform()->position(), target), 1.5f) << "the tap's point";
    EXPECT_LT(Vector3::Distance(mechanic->transform()->position(), marker->transform()->position()), 0.5f)
        << mechanic->transform()->position().x << " " << mechanic->transform()->position().z;

    // On the throttle through the mystery room: the inside shows, the outside hides.
    HoldGasUntil([] { return CarAt().z > SceneryPlaces::kRoomFrom + 6.0f; }, 20.0);
    if (HasFatalFailure()) return;
    const engine::Picture inside = Frame();
    Save(inside, "room");
    EXPECT_TRUE(Drawn("MysteryRoom/Bottom/InnerLeft"));
    EXPECT_FALSE(Drawn("MysteryRoom/Top/Roof"));
    EXPECT_FALSE(Drawn("MysteryRoom/Bottom/Lamp")) << "the unlit lamp was lit";
    const Rgb wall = At(inside, 40, 200);
    EXPECT_TRUE(wall.r > wall.g + 40 && wall.b > wall.g) << "no inner wall beside the car: " << wall.r << " " << wall.g << " " << wall.b;
    HoldGasUntil([] { return CarAt().z > SceneryPlaces::kRoomTo + 8.0f; }, 10.0);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Drawn("MysteryRoom/Top/Roof"));
    EXPECT_FALSE(Drawn("MysteryRoom/Bottom/InnerLeft"));

    // The eagle takes off as the car passes its perch, and lands on another.
    Eagle* eagle = engine::FindObjectOfType<Eagle>();
    ASSERT_TRUE(eagle);
    HoldGasUntil([&] { return eagle->waySpline != nullptr; }, 10.0);
    if (HasFatalFailure()) return;
    Release(KeyCode::UpArrow);
    Hold(KeyCode::DownArrow);
    ASSERT_TRUE(StepUntil([&] { return eagle->transform()->position().y > SceneryPlaces::kPerch.y + 4.0f; }, 5.0)) << "it never climbed";
    const PixelRect bird = Around(eagle->transform()->position(), 14);
    const engine::Picture flying = Frame();
    Save(flying, "eagle");
    if (bird.w > 0 && bird.x > 0 && bird.x + bird.w < kWidth && bird.y > 0) {
        EXPECT_GT(CountContrast(flying, bird, 40), 3) << "the eagle is not drawn in flight";
    }
    ASSERT_TRUE(StepUntil([&] { return !eagle->waySpline; }, 20.0)) << "the eagle never landed";
    Release(KeyCode::DownArrow);
    float nearest = 1e9f;
    for (const auto& p : eagle->LandPoints) nearest = std::min(nearest, Vector3::Distance(p->position(), eagle->transform()->position()));
    EXPECT_LT(nearest, 0.01f) << "not on a landing point";
    EXPECT_EQ(eagle->flyT, 1.0f);

    // At 15 s the crates burst.
    ASSERT_TRUE(StepUntil([&] { return exploder->exploded; }, 20.0));
    EXPECT_GE(engine::Time::time(), exploder->explosionTime);
    RunSeconds(1.0);
    EXPECT_GT(Vector3::Distance(topCrate->position(), resting), 1.0f) << "the crates did not burst";
    for (const char* text : {"GoTo :", "No agent found", "the picture server named no usable picture", "Error : picture",
                             "no flying or landing point", "rigid is null", "could not be played"})
        EXPECT_FALSE(log.Contains(text)) << text;
}

} // namespace
