/*
 * Checks two moving figures of the scenery. The eagle takes off along a curve through a flying
 * point to a landing point, picked at random, and reports its landing through a callback. The
 * walker goes to the spot that was tapped on screen, unless the tap hit an object carrying an
 * excluded component. All of it is driven by fixed frames of 0.02 s, so frame counts stand for
 * time, 50 to a second, and the random seed is set anew for each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/NavMeshAgent.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "world/Eagle.h"
#include "world/Exploder.h"
#include "world/SceneryTypes.h"

using engine::GameObject;
using engine::Vector3;

namespace scenery_tests {

class EagleAndWalker : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Random::InitState(3);
        RegisterSceneryComponentTypes();
    }
    void TearDown() override {
        // The simulated mouse is shared by all tests, so a button or position left behind would
        // reach the next one.
        engine::Input::ResetForTests();
        EngineFixture::TearDown();
    }
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    static GameObject* At(const std::string& name, Vector3 p) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(p);
        return g;
    }
    // Places the bird at (0, 5, 0) with an animator on its child, then adds the requested number
    // of points. A count of zero leaves that list empty, which is how the tests get an eagle with
    // nowhere to fly.
    Eagle* MakeEagle(int flying, int landing) {
        GameObject* bird = At("Eagle", Vector3(0, 5, 0));
        At("Body", Vector3::zero())->transform()->SetParent(bird->transform(), false);
        bird->transform()->Find("Body")->gameObject()->AddComponent<engine::Animator>();
        auto* eagle = bird->AddComponent<Eagle>();
        for (int i = 0; i < flying; ++i) eagle->FlyingPoints.emplace_back(At("Fly", Vector3(20, 40, 20.0f * i))->transform());
        for (int i = 0; i < landing; ++i) eagle->LandPoints.emplace_back(At("Land", Vector3(60, 2, 10.0f * i))->transform());
        eagle->speed = 20.0f;
        return eagle;
    }
    DebugLogCapture debugLog;
};

TEST_F(EagleAndWalker, TheFlightRampsUpAndEndsOnALandingPointWithOnLand) {
    Eagle* eagle = MakeEagle(3, 2);
    auto* trigger = eagle->gameObject()->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    int landed = 0;
    eagle->OnLand = [&] { ++landed; };
    // One frame lets the new components start before TakeOff relies on them.
    Step();
    eagle->TakeOff();
    ASSERT_TRUE(eagle->waySpline);
    EXPECT_TRUE(eagle->anim->GetBool("Fly"));
    EXPECT_FALSE(trigger->enabled()) << "the trigger stays on through the take-off";
    // Three frames are 0.06 s. At the full speed of 20 the bird would cover 1.2 units, so staying
    // under 0.5 shows the slow start.
    Step(3);
    const Vector3 early = eagle->transform()->position();
    EXPECT_LT(Vector3::Distance(early, Vector3(0, 5, 0)), 0.5f) << "the first frames move slowly";
    float lastT = 0.0f;
    bool wasIdle = false;
    // The limit of 1500 frames, or 30 s, turns a flight that never ends into a failed check
    // instead of a hanging test.
    for (int i = 0; i < 1500 && eagle->waySpline; ++i) {
        // Progress along the path may pause but must never run backwards.
        EXPECT_GE(eagle->flyT, lastT);
        lastT = eagle->flyT;
        wasIdle = wasIdle || eagle->idle;
        Step();
    }
    EXPECT_FALSE(eagle->waySpline) << "still flying";
    EXPECT_EQ(eagle->flyT, 1.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(wasIdle);
    EXPECT_FALSE(eagle->anim->GetBool("Fly"));
    const Vector3 p = eagle->transform()->position();
    // Either landing point may have been drawn, so both are accepted.
    EXPECT_TRUE(Vector3::Distance(p, Vector3(60, 2, 0)) < 0.01f || Vector3::Distance(p, Vector3(60, 2, 10)) < 0.01f) << p.x << " " << p.z;
    // 200 frames are 4 s, which together with the flight itself is past the moment when the
    // trigger returns.
    Step(200);
    EXPECT_TRUE(trigger->enabled()) << "the trigger is back 4 s after the take-off";
}

TEST_F(EagleAndWalker, WithoutPointsTheEagleStaysAndAZeroLengthPathEndsAtOnce) {
    struct Case { int flying, landing; };
    for (const Case c : {Case{0, 2}, Case{3, 0}, Case{0, 0}}) {
        Eagle* eagle = MakeEagle(c.flying, c.landing);
        Step();
        eagle->TakeOff();
        // The second call on the same eagle must not warn again; three eagles therefore give three
        // messages.
        eagle->TakeOff();
        Step(5);
        EXPECT_FALSE(eagle->waySpline) << c.flying << " " << c.landing;
        EXPECT_LT(Vector3::Distance(eagle->transform()->position(), Vector3(0, 5, 0)), 1e-4f);
        engine::Destroy(eagle->gameObject());
    }
    EXPECT_EQ(debugLog.CountContaining("no flying or landing point"), 3) << "once per eagle";

    // Flying and landing points where the bird sits: nothing to fly, it ends on its point.
    Eagle* eagle = MakeEagle(0, 0);
    // The bird's own transform serves as both points, so the path has no length and progress
    // cannot be worked out by dividing by it.
    eagle->FlyingPoints.emplace_back(eagle->transform());
    eagle->LandPoints.emplace_back(eagle->transform());
    int landed = 0;
    eagle->OnLand = [&] { ++landed; };
    Step();
    eagle->TakeOff();
    Step(3);
    EXPECT_FALSE(eagle->waySpline);
    EXPECT_EQ(landed, 1);
    const Vector3 p = eagle->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // With a length of 0 the step jumps past 1, which ends the flight at once. With a length of 10
    // it is plain progress: 0.2 + 0.5 * 2 / 10 = 0.3.
    EXPECT_EQ(FlightStep(0.2f, 0.02f, 0.0f, 1.0f), 1.02f);
    EXPECT_FLOAT_EQ(FlightStep(0.2f, 0.5f, 10.0f, 2.0f), 0.3f);
}

TEST_F(EagleAndWalker, ATapOnTheFloorWalksTheFigureThereAndOneOnAnExcludedObjectDoesNot) {
    GameObject* cameraObject = At("MainCamera", Vector3(0, 20, -20));
    cameraObject->SetTag("MainCamera");
    // From 20 up and 20 back, a pitch of 45 degrees looks straight at the origin, which keeps the
    // tapped points in view.
    cameraObject->transform()->SetRotation(engine::Quaternion::Euler(45, 0, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The box is 1 high around y = -0.5, so its upper face lies at y = 0, the height of the points
    // tapped on the floor.
    GameObject* floor = At("Floor", Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 1, 100));
    GameObject* crate = At("Crate", Vector3(8, 1, 0));
    crate->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
    // Its presence is what excludes the crate from taps. The huge time keeps it from going off
    // during the test.
    crate->AddComponent<Exploder>()->explosionTime = 1e9f;

    GameObject* figure = At("Mechanic", Vector3(-5, 0, 0));
    GameObject* body = At("Body", Vector3::zero());
    body->transform()->SetParent(figure->transform(), false);
    auto* anim = body->AddComponent<engine::Animation>();
    for (const char* name : {"walk", "idle"}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetLength(1.0f);
        clip->wrapMode = engine::WrapMode::Loop;
        anim->AddClip(clip, name);
    }
    auto* walker = figure->AddComponent<WalkAtClick>();
    walker->locomotionObject = body;
    walker->pointObject = At("Marker", Vector3(-5, 0, 0));
    walker->excludeObjectsHasComponent = {"Exploder"};
    // The agent and the names of the two clips are set up by the component itself, so it needs
    // frames before they can be checked.
    Step(2);
    ASSERT_TRUE(walker->agent);
    EXPECT_EQ(walker->walkAnim, "walk");
    EXPECT_EQ(walker->idleAnim, "idle");
    EXPECT_EQ(anim->GetState("walk")->layer, 1);

    // Turns a world point into the screen position where the camera shows it, then presses and
    // releases in separate frames. Whatever the ray from there meets first is what gets tapped.
    const auto tap = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        engine::Input::SetMousePosition(s.x, s.y);
        engine::Input::SetMouseButton(0, true);
        Step();
        engine::Input::SetMouseButton(0, false);
        Step();
    };
    tap(Vector3(5, 0, 4));
    EXPECT_LT(Vector3::Distance(walker->pointObject->transform()->position(), Vector3(5, 0, 4)), 0.2f);
    // 0.4 s on, the figure should be at its full speed of 3.5 and still far from the target.
    Step(20);
    EXPECT_EQ(walker->locoState_, "Locomotion_Move");
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_NEAR(walker->agent->velocity().magnitude(), 3.5f, 0.01f);
    // The way from (-5, 0, 0) to (5, 0, 4) is about 10.8 units, some 3.1 s at speed 3.5, so 5 s
    // leave room for speeding up and stopping.
    Step(250);
    EXPECT_LT(Vector3::Distance(figure->transform()->position(), Vector3(5, 0, 4)), walker->reachDist + 0.05f);
    EXPECT_EQ(walker->locoState_, "Locomotion_Stand");
    EXPECT_TRUE(anim->IsPlaying("idle"));

    tap(Vector3(8, 2, 0));   // the crate's top
    EXPECT_LT(Vector3::Distance(walker->pointObject->transform()->position(), Vector3(5, 0, 4)), 0.2f) << "the excluded crate moved the target";
    // One second would carry the figure well away from its place if the tap had been accepted.
    Step(50);
    EXPECT_LT(Vector3::Distance(figure->transform()->position(), Vector3(5, 0, 4)), walker->reachDist + 0.05f);
}

} // namespace scenery_tests
