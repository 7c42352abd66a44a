// The test level as a player reaches it: from the garage through Single player, Free Drive
// and the track page to "TestLevel"; its objects drawn where they stand, and the car driven
// by the arrow keys into the portal, which puts it on the portal ring's spawn points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "content/TestLevel.h"
#include "content/TestLevelLooks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "session/GameSession.h"
#include "world/NosGiftSpawner.h"
#include "world/Portals.h"

namespace {

using engine::KeyCode;
using engine::Vector3;
namespace looks = content::level_looks;

class TestLevelPlaythrough : public GarageStartFixture {
protected:
    void TearDown() override {
        Release(KeyCode::UpArrow);
        GarageStartFixture::TearDown();
    }

    // Clicks a carousel item until it is chosen: the first click on another item selects it;
    // an item beyond the screen's edge is reached by the arrow keys.
    void ChooseItem(const std::string& name, const std::function<bool()>& chosen) {
        for (int i = 0; i < 8 && !chosen(); ++i) {
            const auto r = ObjectRect(name);

            if (!r || r->x < 0 || r->x + r->w > kWidth) {
                Press(KeyCode::RightArrow);
            } else if (!ClickObject(name)) {
                return;
            }
            RunSeconds(0.6);
        }
        ASSERT_TRUE(chosen()) << name;
    }

    // LEVEL_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "LEVEL_SHOTS", "/tmp/level-" + name + ".png"); }

    static engine::GameObject* PlayerCar() {
        GameSession* session = GameSession::Instance.get();
        return session ? session->PlayerCar() : nullptr;
    }

    // The world point's pixel on the chase camera's frame, from the top-left; a box around it.
    static PixelRect Around(Vector3 world, int half) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return {};
        const Vector3 p = camera->WorldToScreenPoint(world);
        if (p.z <= 0.0f) return {};
        const int x = static_cast<int>(p.x), y = kHeight - static_cast<int>(p.y);
        return {x - half, y - half, 2 * half, 2 * half};
    }
    static Vector3 WorldAt(const std::string& path) {
        engine::GameObject* level = engine::GameObject::Find("TestLevel");
        engine::Transform* t = level ? level->transform()->Find(path) : nullptr;
        return t ? t->position() : Vector3::zero();
    }

    void DriveToTheTestLevel() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        ChooseItem("free", [] { return Shown("TestLevel"); });
        RunSeconds(0.6);
        ChooseItem("TestLevel", [] { return !Shown("TestLevel") || ActiveScene() == "TestLevel"; });
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestLevel" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);   // the shutter opens; the player skips the intro flight
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
        ASSERT_NE(PlayerCar(), nullptr);
    }
};

TEST_F(TestLevelPlaythrough, TheLevelsObjectsAreDrawnAndThePortalPutsTheCarOnItsRing) {
    DriveToTheTestLevel();
    if (HasFatalFailure()) return;
    Step(2);

    // The chase camera looks from behind the car down the road: the portal with its frame and
    // swirl at its end, the NOS gift beside it.
    const engine::Picture start = Frame();
    Save(start, "start");
    EXPECT_TRUE(RectHasInk(start, Around(WorldAt("Portal/FrameTop"), 20), ToRgb(looks::Colours::kPortalFrame), 24, 6)) << "portal frame";
    EXPECT_GT(CountContrast(start, Around(WorldAt("Portal"), 12)), 20) << "portal swirl";
    auto* gift = engine::FindObjectOfType<NosGiftSpawner>();
    ASSERT_TRUE(gift && gift->spawned);
    EXPECT_TRUE(RectHasInk(start, Around(gift->spawned->transform()->position(), 10), {255, 255, 255}, 16, 3)) << "NOS badge";
    ExpectGolden(start, "tests/playthrough/golden/test_level.png", 24, 0.03);

    // Straight on into the portal: in one frame the car jumps onto the ring, its position from
    // the first spawn point and its heading from the second.
    PortalManager* ring = PortalManager::instance();
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->spawnPoints.size(), 3u);
    const Vector3 first = ring->spawnPoints[0]->position();
    const Vector3 headingOfSecond = ring->spawnPoints[1]->forward();
    Hold(KeyCode::UpArrow);
    Vector3 before = PlayerCar()->transform()->position();
    Vector3 landed;
    const bool jumped = StepUntil(
        [&] {
            engine::GameObject* car = PlayerCar();
            if (!car) return false;
            const Vector3 now = car->transform()->position();
            const bool far = Vector3::Distance(now, before) > 20.0f;
            before = now;
            if (far) landed = now;
            return far;
        },
        20.0);
    Release(KeyCode::UpArrow);
    ASSERT_TRUE(jumped) << "the car never crossed the portal";
    EXPECT_LT(Vector3::Distance(Vector3(landed.x, 0.0f, landed.z), Vector3(first.x, 0.0f, first.z)), 2.5f)
        << landed.x << " " << landed.z;
    EXPECT_GT(Vector3::Dot(PlayerCar()->transform()->forward(), headingOfSecond), 0.9f);
    EXPECT_EQ(ring->_lastSpawnPoint, 1);

    // On the ring the camera turns in behind the car along its new heading: the next spawn
    // point's pad lies ahead.
    RunSeconds(3.0);
    const engine::Picture after = Frame();
    Save(after, "after");
    EXPECT_TRUE(RectHasInk(after, Around(WorldAt("PortalManager/Spawn1/Heading"), 40), ToRgb(looks::Colours::kSpawnPad), 30, 20))
        << "spawn pad";
}

} // namespace
