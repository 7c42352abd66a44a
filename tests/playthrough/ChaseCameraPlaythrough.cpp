// The chase camera as a player meets it in free drive, reached from the garage through Single
// player and Free Drive: behind the car looking the way it drives, on the test track and the
// test level; the camera button, by click and by its key, stepping through the views and back
// to the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

// Where the drawing camera stands in the car's own frame, and how its view lines up with the
// car's heading.
struct ViewOfTheCar {
    Vector3 local;        // camera position in the car's frame (+z ahead, +y up)
    float alongHeading;   // camera forward . car forward, both flattened to the ground
};

class ChaseCameraPlaythrough : public GarageStartFixture {
protected:
    // CAMERA_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "CAMERA_SHOTS", "/tmp/chase-" + name + ".png"); }

    static engine::GameObject* PlayerCar() {
        GameSession* session = GameSession::Instance.get();
        return session ? session->PlayerCar() : nullptr;
    }

    static Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z).normalized(); }

    // The chase camera rig's child camera draws the world.
    static ViewOfTheCar View() {
        SoccerCamera* rig = SoccerCamera::Instance.get();
        engine::GameObject* car = PlayerCar();
        if (!rig || !rig->cam || !car) return {};
        engine::Transform* c = rig->cam->transform();
        engine::Transform* t = car->transform();
        return {t->InverseTransformPoint(c->position()), Vector3::Dot(Flat(c->forward()), Flat(t->forward()))};
    }

    // A carousel item beyond the screen's edge is brought in by the arrow keys.
    void Choose(const std::string& name, const std::function<bool()>& chosen) {
        for (int i = 0; i < 8 && !chosen(); ++i) {
            const auto r = ObjectRect(name);
            if (!r || r->x < 0 || r->x + r->w > kWidth) Press(KeyCode::RightArrow);
            else if (!ClickObject(name)) return;
            RunSeconds(0.6);
        }
        ASSERT_TRUE(chosen()) << name;
    }

    void FreeDriveOn(const std::string& track) {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        Choose("free", [&] { return Shown(track); });
        RunSeconds(0.6);
        Choose(track, [&] { return !Shown(track) || ActiveScene() == track; });
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == track && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);   // the shutter opens; the player skips the intro flight
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
        ASSERT_NE(PlayerCar(), nullptr);
        RunSeconds(1.0);   // the follow settles behind the car
    }

    // Behind and above the car, looking the way it faces; the world drawn below the horizon.
    void ExpectChaseView(const std::string& what) {
        const ViewOfTheCar v = View();
        EXPECT_LT(v.local.z, -4.0f) << what << ": the camera is not behind the car";
        EXPECT_GT(v.local.y, 1.0f) << what;
        EXPECT_GT(v.alongHeading, 0.95f) << what << ": the camera does not look ahead";
        const engine::Picture frame = Frame();
        Save(frame, what);
        EXPECT_FALSE(IsOneColour(frame)) << what;
        EXPECT_GT(CountContrast(frame, {0, 380, 1280, 300}), 2000) << what;
    }

    void PressCameraButton(bool byKey) {
        if (byKey) Press(KeyCode::C);
        else ASSERT_TRUE(ClickObject("Camera Button"));
        RunSeconds(0.5);
    }
};

TEST_F(ChaseCameraPlaythrough, OnTheTestTrackTheCameraFollowsAndItsButtonStepsThroughTheViewsAndBack) {
    FreeDriveOn("TestTrack");
    if (HasFatalFailure()) return;
    ExpectChaseView("track");

    // With the views the settings leave on, the front view is followed by the dash view, on
    // the car and looking ahead, and then the front view again: by a click and by C.
    for (bool byKey : {false, true}) {
        const std::string how = byKey ? "key" : "click";
        const engine::Picture chase = Frame();
        PressCameraButton(byKey);
        if (HasFatalFailure()) return;
        const ViewOfTheCar dash = View();
        EXPECT_LT(dash.local.magnitude(), 2.0f) << how << ": the dash view is not on the car";
        EXPECT_GT(dash.local.y, 0.5f) << how;
        EXPECT_GT(dash.alongHeading, 0.95f) << how;
        const engine::Picture onBoard = Frame();
        Save(onBoard, "dash-" + how);
        EXPECT_FALSE(IsOneColour(onBoard)) << how;
        EXPECT_GT(CountChanged(chase, onBoard, 2, 60), kWidth * kHeight / 4 / 5) << how << ": the view did not change";
        PressCameraButton(byKey);
        if (HasFatalFailure()) return;
        ExpectChaseView("back-" + how);
    }
}

TEST_F(ChaseCameraPlaythrough, OnTheTestLevelTheCameraFollowsBehindTheCar) {
    FreeDriveOn("TestLevel");
    if (HasFatalFailure()) return;
    ExpectChaseView("level");
}

} // namespace
