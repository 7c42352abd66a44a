/*
 * Tests a shaking object, a component that pins a transform, a tyre whose heat is shown through an
 * animation clip, and two placeholder components. The shake fixture runs one frame in SetUp, so
 * Shake has taken its rest position and built its path before a test begins. A shake is then
 * started with DoShake and followed frame by frame through the local position. The tyre tests set
 * a heat value or a wheel and look at the result after the next frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "support/EngineFixture.h"
#include "world/FixTranformation.h"
#include "world/Shake.h"
#include "world/carBodyStatus.h"
#include "world/carTyrePuncher.h"
#include "world/puncherTyre.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A power of two is exact in binary, so sums of frame times carry no rounding error and 17/64 can
// be compared with EXPECT_EQ.
constexpr double kFrame = 1.0 / 64.0;

class ShakeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Random::InitState(7);
        parent = GameObject::Create("Rig");
        // The parent stands away from the origin so that local and world positions differ; a shake
        // that wrote world coordinates would fail the comparisons.
        parent->transform()->SetPosition(Vector3(10, 0, 0));
        GameObject* go = GameObject::Create("Shaker");
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(Vector3(0, 2, -3));
        shake = go->AddComponent<Shake>();
        RunFrames(1, kFrame);
    }
    Vector3 Local() const { return shake->transform()->localPosition(); }
    GameObject* parent = nullptr;
    Shake* shake = nullptr;
};

TEST_F(ShakeTest, TheClosedPathStartsIdleAtTheRestPosition) {
    EXPECT_EQ(shake->orginalPosition, Vector3(0, 2, -3));
    ASSERT_EQ(shake->shakeSpline.GetNumPoints(), 21);
    Vector3 sum;
    for (int i = 0; i < 21; ++i) {
        const Vector3 p = shake->shakeSpline.GetPoint(i);
        // The points add up to zero, so the last equals minus the sum of the twenty before it. It
        // can therefore lie outside ±1 and is left out of the range check.
        if (i < 20) {
            EXPECT_LE(std::abs(p.x), 1.0f);
            EXPECT_LE(std::abs(p.z), 1.0f);
        }
        sum = sum + p;
    }
    EXPECT_NEAR(sum.magnitude(), 0.0f, 1e-5f);
    // Idle: anything else moving the object locally is undone.
    shake->transform()->SetLocalPosition(Vector3(5, 5, 5));
    // One idle frame is enough to bring the object back, so other code cannot move it locally
    // while Shake is on it.
    RunFrames(1, kFrame);
    EXPECT_EQ(Local(), Vector3(0, 2, -3));
}

TEST_F(ShakeTest, AShakeRunsItsTimeAndEndsExactlyAtRest) {
    shake->shakeTime = 0.25f;
    shake->DoShake(0.5f);
    // The single amplitude is spread over the three axes.
    EXPECT_EQ(shake->shakeAmount, Vector3(0.5f, 0.5f, 0.5f));
    bool moved = false;
    for (int i = 0; i < 16; ++i) {   // 0.25 s
        RunFrames(1, kFrame);
        moved = moved || Local() != Vector3(0, 2, -3);
        // The limit grows with the amplitude: for 0.5 it comes to 0.5 × 1.8 × 3 = 2.7 units from
        // rest.
        EXPECT_LE((Local() - Vector3(0, 2, -3)).magnitude(), 0.5f * 1.8f * 3.0f);
    }
    EXPECT_TRUE(moved);
    // Frame 17 is the first one past 0.25 s. It puts the object back exactly, and the elapsed time
    // keeps its overshoot of 17/64 instead of being cut to 0.25.
    RunFrames(1, kFrame);
    EXPECT_EQ(Local(), Vector3(0, 2, -3));
    EXPECT_EQ(shake->elapsedShakeTime, 17.0f / 64.0f);
    // A second request restarts it with its own amplitude.
    shake->DoShake(0.1f);
    EXPECT_EQ(shake->elapsedShakeTime, 0.0f);
    RunFrames(1, kFrame);
    EXPECT_EQ(shake->shakeAmount.y, 0.1f);
    EXPECT_NE(Local(), Vector3(0, 2, -3));
}

TEST_F(ShakeTest, ZeroAmplitudeStaysAtRestAndShortTimesActAsATenth) {
    // An amplitude of zero still starts a shake, but its offsets multiply out to nothing, so the
    // position must match exactly and not just nearly.
    shake->DoShake(0.0f);
    for (int i = 0; i < 10; ++i) {
        RunFrames(1, kFrame);
        EXPECT_EQ(Local(), Vector3(0, 2, -3));
    }
    shake->shakeTime = 0.05f;
    shake->DoShake(1.0f);
    RunFrames(1, kFrame);
    // The minimum is written back to the field. That is why 5/64 s, about 0.078, is still within
    // the shake although 0.05 was asked for.
    EXPECT_FLOAT_EQ(shake->shakeTime, 0.1f);
    RunFrames(4, kFrame);       // 5/64 s < 0.1: still shaking
    EXPECT_NE(Local(), Vector3(0, 2, -3));
    RunFrames(2, kFrame);       // 7/64 s > 0.1
    EXPECT_EQ(Local(), Vector3(0, 2, -3));
}

// Moves its object every frame, after the pin's own frame step.
class Mover : public engine::Behaviour {
public:
    void OnFrame() override { transform()->SetPosition(transform()->position() + Vector3(1, 0, 0)); }
};

TEST_F(ShakeTest, PinningUndoesAnotherComponentsMoveInTheSameFrame) {
    GameObject* go = GameObject::Create("Pinned");
    go->transform()->SetPosition(Vector3(1, 2, 3));
    go->transform()->SetEulerAngles(Vector3(0, 90, 0));
    auto* pin = go->AddComponent<FixTranformation>();
    EXPECT_FALSE(pin->fixPosition);
    // Reset records the current pose and switches both pins on; before it the component holds
    // nothing in place.
    pin->Reset();
    EXPECT_TRUE(pin->fixPosition);
    EXPECT_TRUE(pin->fixRotation);
    EXPECT_EQ(pin->position, Vector3(1, 2, 3));
    EXPECT_NEAR(pin->rotation.y, 90.0f, 1e-3f);
    // The mover is added after the pin and so moves the object later in the same frame step. The
    // pin can hold just by acting in a later phase of the frame.
    go->AddComponent<Mover>();
    go->transform()->SetPosition(Vector3(7, 7, 7));
    go->transform()->SetEulerAngles(Vector3(0, 0, 45));
    RunFrames(3, kFrame);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 0.0f, 1e-3f);
    // The flag is read while running: with the position released, one mover step leads from (1, 2,
    // 3) to (2, 2, 3).
    pin->fixPosition = false;
    RunFrames(1, kFrame);
    EXPECT_EQ(go->transform()->position(), Vector3(2, 2, 3));
}

class TyreTest : public EngineFixture {
protected:
    // As a member it exists before the test body runs, so messages from the first frame are
    // caught.
    DebugLogCapture debugLog;
};

TEST_F(TyreTest, HeatPosesTheClipAndTheTyreFollowsItsWheel) {
    GameObject* go = GameObject::Create("Tyre");
    GameObject* model = GameObject::Create("model");
    model->transform()->SetParent(go->transform(), false);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("heat");
    // The scale rises from 1 at 0 s to 3 at 2 s, so the pose read from the model tells how far
    // into the clip it is.
    clip->SetCurve("model", "localScale.x", engine::AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f));
    auto* animation = go->AddComponent<engine::Animation>();
    animation->clip = clip;
    animation->AddClip(clip, "heat");
    auto* tyre = go->AddComponent<puncherTyre>();
    // Heat runs up to 255, so 127.5 gives a normalized time of 0.5. That is 1 s into the clip,
    // where the curve has the value 2.
    tyre->heat.heatValue = 127.5f;
    RunFrames(2, kFrame);
    EXPECT_TRUE(animation->IsPlaying("heat"));
    ASSERT_NE(animation->GetState("heat"), nullptr);
    EXPECT_FLOAT_EQ(animation->GetState("heat")->normalizedTime(), 0.5f);
    // With speed 0 the clip counts as playing without advancing, so its time follows the heat
    // value and not the clock.
    EXPECT_EQ(animation->GetState("heat")->speed, 0.0f);
    // Sampling writes the pose to the model at once, so the scale can be read without another
    // frame.
    animation->Sample();
    EXPECT_NEAR(model->transform()->localScale().x, 2.0f, 1e-5f);
    // Without a wheel the tyre stays; with both it takes the wheel's pose.
    GameObject* wheel = GameObject::Create("wheel");
    wheel->transform()->SetPosition(Vector3(3, 1, 0));
    // With the tyre set and the wheel still missing, the follow step has to be skipped and the
    // model stays at the origin.
    tyre->tyre = model->transform();
    RunFrames(1, kFrame);
    EXPECT_EQ(model->transform()->position(), Vector3::zero());
    tyre->wheel = wheel->transform();
    tyre->heat.heatValue = 255.0f;
    RunFrames(1, kFrame);
    EXPECT_EQ(model->transform()->position(), Vector3(3, 1, 0));
    EXPECT_FLOAT_EQ(animation->GetState("heat")->normalizedTime(), 1.0f);
    // No animation at all: only the follow.
    auto* bare = GameObject::Create("Bare")->AddComponent<puncherTyre>();
    bare->tyre = GameObject::Create("t")->transform();
    bare->wheel = wheel->transform();
    RunFrames(1, kFrame);
    EXPECT_EQ(bare->tyre->position(), Vector3(3, 1, 0));
}

TEST_F(TyreTest, ThePlaceholdersReportThatTheyAreStillUsed) {
    GameObject* car = GameObject::Create("Car");
    auto* puncher = car->AddComponent<carTyrePuncher>();
    car->AddComponent<carBodyStatus>();
    RunFrames(1, kFrame);
    // The two components log the same sentence once each, hence the exact count of 2.
    EXPECT_EQ(debugLog.CountExact("Is this used???"), 2u);
    EXPECT_EQ(puncher->puncheredWheel, -1);
    EXPECT_EQ(puncher->flipDownTimmer, 5.0f);
    EXPECT_EQ(car->GetComponent<carBodyStatus>()->wheelMaxHealth, 1000.0f);
}

} // namespace
