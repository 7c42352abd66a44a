// Speed cameras: a car faster than the limit is fined once per pass, the flash lights for
// 0.1 s, a photo camera keeps one picture; cars without a fine book are never checked.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "race_view/challenges/CarSpeedFines.h"
#include "race_view/challenges/SpeedCamera.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Sets up a camera with a limit of 40 km/h and a separate flash light. Most tests call
// CheckCarSpeed directly, without a trigger zone.
class SpeedCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("SpeedCamera");
        camera = root->AddComponent<SpeedCamera>();
        camera->speed = 40.0f;
        camera->light = GameObject::Create("Flash")->AddComponent<engine::Light>();
        // One frame lets the new components start before a test uses them.
        RunFrames(1);
    }
    // A car moving forward at kmh.
    static GameObject* Car(float kmh, bool fines = true) {
        // Velocity is in metres per second, so 90 km/h becomes 25. Gravity is off because falling
        // would add to the speed.
        GameObject* car = GameObject::Create("Car");
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(car->transform()->forward() * (kmh / 3.6f));
        if (fines) car->AddComponent<CarSpeedFines>();
        return car;
    }
    // Needs a car built with fines, since the component is used without a null check.
    static std::size_t Fines(GameObject* car) { return car->GetComponent<CarSpeedFines>()->fines.size(); }

    GameObject* root = nullptr;
    SpeedCamera* camera = nullptr;
};

// The limit itself is still allowed: 40 gives no fine, 41 does. A second check 0.1 s after the
// first is ignored, while one 0.25 s later fines again.
TEST_F(SpeedCameraTest, ChecksFollowTheLimitAndTheRecheckTime) {
    struct Case { const char* what; float kmh; double gap; std::size_t fines; };
    const std::vector<Case> cases = {
        {"at the limit", 40.0f, 0.5, 0},
        {"above the limit, passing twice", 41.0f, 0.5, 2},
        {"twice within 0.2 s: one check", 80.0f, 0.1, 1},
        {"twice 0.25 s apart: two fines", 80.0f, 0.25, 2},
    };
    for (const Case& c : cases) {
        // Each case gets its own car, because the time of the last fine is kept on the car's
        // CarSpeedFines.
        GameObject* car = Car(c.kmh);
        camera->CheckCarSpeed(car);
        RunGameSeconds(c.gap);
        camera->CheckCarSpeed(car);
        EXPECT_EQ(Fines(car), c.fines) << c.what;
        if (c.fines > 0) {
            EXPECT_NEAR(car->GetComponent<CarSpeedFines>()->fines[0].speed, c.kmh, 0.01f) << c.what;
        }
    }
}

// With the component missing the flash stays dark. With it disabled no fine is added and
// lastFineTime stays 0, so the check leaves before it records anything. A null car must simply be
// survived.
TEST_F(SpeedCameraTest, CarsWithoutAnEnabledFineBookAreNeverChecked) {
    GameObject* plain = Car(120.0f, false);
    camera->CheckCarSpeed(plain);
    EXPECT_FALSE(camera->light->enabled());
    GameObject* off = Car(120.0f);
    off->GetComponent<CarSpeedFines>()->SetEnabled(false);
    camera->CheckCarSpeed(off);
    EXPECT_EQ(Fines(off), 0u);
    EXPECT_FLOAT_EQ(off->GetComponent<CarSpeedFines>()->lastFineTime, 0.0f);
    camera->CheckCarSpeed(nullptr);
}

TEST_F(SpeedCameraTest, TheFlashGoesOffAfterATenthOfASecond) {
    EXPECT_FALSE(camera->light->enabled());
    camera->CheckCarSpeed(Car(90.0f));
    EXPECT_TRUE(camera->light->enabled());
    // The flash is looked at 0.05 s and 0.15 s after the check, on either side of its 0.1 s.
    RunGameSeconds(0.05);
    EXPECT_TRUE(camera->light->enabled());
    RunGameSeconds(0.1);
    EXPECT_FALSE(camera->light->enabled());
}

TEST_F(SpeedCameraTest, APhotoCameraKeepsOnePictureAndSwitchesOffAgain) {
    DebugLogCapture debug;
    camera->takePhoto = true;
    camera->camera = GameObject::Create("Photo")->AddComponent<engine::Camera>();
    camera->camera->SetEnabled(false);
    // The check switches the photo camera on; the picture is taken during the following frames,
    // after which the camera is off again.
    camera->CheckCarSpeed(Car(90.0f));
    EXPECT_TRUE(camera->camera->enabled());
    RunFrames(2);
    ASSERT_EQ(camera->view.size(), 1u);
    EXPECT_TRUE(camera->view[0]);
    EXPECT_FALSE(camera->camera->enabled());
    EXPECT_TRUE(debug.HasPrefix("Taking screenshot took "));
}

// The collider sits on a child without a rigid body or fines, so the zone has to get from the
// shell to the car that owns it.
TEST_F(SpeedCameraTest, TheZoneSendsThePassingCarsBodyToItsCamera) {
    GameObject* zone = GameObject::Create("Trigger");
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(10.0f, 3.0f, 2.0f));
    box->SetIsTrigger(true);
    zone->AddComponent<SpeedCameraTrigger>()->parent = root;
    GameObject* car = Car(100.0f);
    // The shell reaches from z = -5 to -1 and the zone from -1 to 1. At about 27.8 m/s the car
    // covers some 8.3 units in 0.3 s, so its tail ends near 3.3, clear of the zone, with one fine
    // for the whole pass.
    car->transform()->SetPosition(Vector3(0.0f, 0.0f, -3.0f));
    GameObject* shell = GameObject::Create("Shell");
    shell->transform()->SetParent(car->transform(), false);
    shell->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.8f, 1.0f, 4.0f));
    RunGameSeconds(0.3);   // the car drives through at 100 km/h
    EXPECT_EQ(Fines(car), 1u);
}

} // namespace
