/*
 * Checks components that turn or move an object in relation to a camera, a target or a character.
 * Each test places named objects with At, adds the component, runs frames and compares the
 * resulting forward vector, position or parent. Cameras are picked by object name, by time scale
 * or through the replay state of GameSession, so names and global state are part of the test
 * input. TearDown resets the session pointer and the time scale, which would otherwise carry over
 * into the next test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race_view/cameras/ReplayCamera.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"
#include "world/CameraFacing.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectDirection(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CameraFacingTest : public EngineFixture {
protected:
    void TearDown() override {
        // The static pointer is cleared before the base teardown, so it does not outlast the
        // session object it refers to.
        GameSession::Instance = nullptr;
        engine::Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    static GameObject* At(const char* name, Vector3 p) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(p);
        return g;
    }
};

TEST_F(CameraFacingTest, BillboardFacesAwayFromTheCamera) {
    At("MainCamera", Vector3(0, 0, -10));
    At("MainConeCamera", Vector3(10, 0, 0));
    GameObject* sprite = At("Sprite", Vector3(0, 0, 0));
    auto* b = sprite->AddComponent<billboard>();
    RunFrames(1);
    // The sprite looks along its own position minus the camera's: (0,0,0) - (0,0,-10), normalised,
    // is (0,0,1).
    ExpectDirection(sprite->transform()->forward(), Vector3(0, 0, 1));
    ExpectDirection(b->forward, Vector3(0, 0, 1));

    // With time stopped the billboard takes MainConeCamera instead. That one stands at x = 10, so
    // facing away from it gives (-1,0,0).
    engine::Time::SetTimeScale(0.0f);
    RunFrames(1);
    ExpectDirection(sprite->transform()->forward(), Vector3(-1, 0, 0));

    // On the camera itself: the forward is zero and the rotation stays.
    engine::Time::SetTimeScale(1.0f);
    GameObject::Find("MainCamera")->transform()->SetPosition(Vector3::zero());
    DebugLogCapture debug;
    RunFrames(1);
    ExpectDirection(sprite->transform()->forward(), Vector3(-1, 0, 0));
    // A zero direction has to be caught before it is used for a rotation; nothing may be logged
    // for it.
    EXPECT_EQ(debug.Total(), 0);
}

TEST_F(CameraFacingTest, BillboardWithoutACameraDisablesItself) {
    // Neither of the two camera names used by the billboard exists in this scene.
    auto* b = At("Sprite", Vector3::zero())->AddComponent<billboard>();
    RunFrames(1);
    EXPECT_FALSE(b->enabled());
}

TEST_F(CameraFacingTest, LookAtTolmekCameraTurnsFromTheReplayCamera) {
    At("MainCamera", Vector3(0, 0, 10));
    GameObject* sign = At("Sign", Vector3::zero());
    auto* look = sign->AddComponent<LookAtTolmekCamera>();
    RunFrames(1);
    // With the ordinary camera the sign faces towards it, from the origin to z = 10.
    ExpectDirection(sign->transform()->forward(), Vector3(0, 0, 1));
    EXPECT_EQ(look->targetCamera.get(), GameObject::Find("MainCamera")->transform());

    GameObject* holder = GameObject::Create("Session");
    holder->SetActive(false);
    auto* session = holder->AddComponent<GameSession>();
    GameObject* replayObject = At("ReplayCamera", Vector3(5, 5, 5));
    // A turn of 90 degrees about y makes this camera look along +x. The sign is expected to face
    // the opposite way, (-1,0,0), whatever the camera's position; aiming at (5,5,5) would give a
    // diagonal instead.
    replayObject->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    session->replayCamera = replayObject->AddComponent<ReplayCamera>();
    session->isReplayPlaying = true;
    GameSession::Instance = session;
    RunFrames(1);
    ExpectDirection(sign->transform()->forward(), Vector3(-1, 0, 0));
    session->isReplayPlaying = false;
    RunFrames(1);
    ExpectDirection(sign->transform()->forward(), Vector3(0, 0, 1));
}

TEST_F(CameraFacingTest, LookAtTheTargetVisibleTurnsTenTimesPerRealSecond) {
    // The same bounds must hold with the time scale at 0, so the interval has to be counted in
    // real time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        GameObject* target = At("Target", Vector3(0, 0, 10));
        GameObject* eye = At("Eye", Vector3::zero());
        auto* look = eye->AddComponent<LookAtTheTargetVisible>();
        look->target = target->transform();
        look->OnAwake();
        int turns = 0;
        for (int frame = 0; frame < 64; ++frame) {
            // The target jumps between x = -5 and x = 5 at z = 10, about 53 degrees as seen from
            // the eye. Aiming anew after an odd number of frames therefore gives a change far
            // above the 0.01 threshold.
            target->transform()->SetPosition(Vector3(static_cast<float>(frame % 2 ? 5 : -5), 0, 10));
            const Quaternion before = eye->transform()->rotation();
            RunFrames(1, 1.0 / 64.0);
            const Quaternion after = eye->transform()->rotation();
            if (Quaternion::Angle(before, after) > 0.01f) ++turns;
        }
        // The 64 frames last one second and a tenth of a second is 6.4 frames, so turns fall on
        // whole frames and nine or ten of them fit.
        EXPECT_GE(turns, 9);
        EXPECT_LE(turns, 10);
        engine::DestroyImmediate(target);
        engine::DestroyImmediate(eye);
    }
}

TEST_F(CameraFacingTest, MoveToMainCameraAttachesOnceTheCameraExists) {
    GameObject* hud = At("Hud", Vector3(3, 4, 5));
    hud->AddComponent<MoveToMainCamera>();
    // Without a camera the component keeps waiting and leaves the parent unset.
    RunFrames(2);
    EXPECT_EQ(hud->transform()->parent(), nullptr);
    GameObject* camera = At("MainCamera", Vector3(1, 2, 3));
    RunFrames(1);
    EXPECT_EQ(hud->transform()->parent(), camera->transform());
    // Attaching drops the object's old offset: it ends up exactly at the camera, not at (3,4,5)
    // relative to anything.
    ExpectDirection(hud->transform()->localPosition(), Vector3::zero());
    // The component removes itself after attaching, and this is checked one frame later.
    RunFrames(1);
    EXPECT_EQ(hud->GetComponent<MoveToMainCamera>(), nullptr);

    GameObject* other = At("Late", Vector3(9, 9, 9));
    other->AddComponent<MoveToMainCamera>();     // the camera exists at creation: at once
    EXPECT_EQ(other->transform()->parent(), camera->transform());
}

TEST_F(CameraFacingTest, MoveCameraToCharacterFollowsItsTarget) {
    GameObject* character = At("Character", Vector3(4, 0, 2));
    auto* follow = At("Camera", Vector3::zero())->AddComponent<MoveCameraToCharacter>();
    follow->Target = character;
    RunFrames(1);
    // The position is taken over in one frame, with no offset and no smoothing.
    ExpectDirection(follow->transform()->position(), Vector3(4, 0, 2));
}

} // namespace
