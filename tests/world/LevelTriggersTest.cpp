/*
 * Checks the volumes and helpers of the test level by placing bodies in them and reading the
 * result after a physics step. Most tests teleport a car or crate into a zone, step once so that
 * the contact is reported, then move it out and step again. The level, its session and the log
 * capture come from LevelFixture, while crates and walls are made here as needed. Further tests
 * cover the camera's obstacle check, enabling a component by name, the cached Gravitron and the
 * timing of a start line.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "ai/BaseCheckpointManager.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/SkidChange.h"
#include "content/TestCar.h"
#include "content/TestLevel.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "world/Gravitron.h"
#include "world/LevelMarkers.h"
#include "world/LevelTriggers.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class LevelTriggersTest : public LevelFixture {
protected:
    // A free box body (no car parts) inside or outside a volume.
    GameObject* Crate(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
        // Without gravity a crate stays where it was put, so only SetPosition decides whether it
        // is inside a volume.
        g->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return g;
    }
    // A collider without a Rigidbody, 0.2 thick in z, which puts its faces 0.1 either side of the
    // given point.
    GameObject* Wall(int layer, Vector3 at) {
        GameObject* g = GameObject::Create("Wall");
        g->SetLayer(layer);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.2f));
        return g;
    }
};

TEST_F(LevelTriggersTest, TheOuterAreaSetsAnUpsideDownCarUprightHigherAndBraking) {
    // The car lies on its roof with a heading of 30 degrees. The recovery has to clear the roll
    // but keep that heading, which the check on euler.y confirms.
    GameObject* car = content::BuildTestCar(Vector3(200, 0.95f, 0), engine::Quaternion::Euler(0, 30, 180));
    auto* control = car->GetComponent<CarControl>();
    engine::Rigidbody* body = control->rigidbody();
    // Speed, spin and inputs start away from zero so that the checks for zero after the recovery
    // mean something.
    body->SetVelocity(Vector3(3, -1, 2));
    body->SetAngularVelocity(Vector3(1, 0, 0));
    control->motorInput = 1;
    control->steerInput = 0.5f;
    bool recovered = false;
    // The frame of the recovery is not fixed, so up to 20 steps are tried and full braking marks
    // the one where it happened. The height is taken before every step, because the lift of 2 is
    // measured from where the car was just then.
    for (int i = 0; i < 20 && !recovered; ++i) {
        const float before = car->transform()->position().y;
        Step();
        if (control->brakeInput == 1.0f) {
            recovered = true;
            EXPECT_NEAR(car->transform()->position().y, before + 2.0f, 0.1f);
        }
    }
    ASSERT_TRUE(recovered);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    const Vector3 euler = car->transform()->eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 30.0f, 0.5f);
    EXPECT_EQ(control->motorInput, 0.0f);
    EXPECT_EQ(control->steerInput, 0.0f);
}

TEST_F(LevelTriggersTest, GrassMarksTheRootsSkidChangeWhileInside) {
    GameObject* car = content::BuildTestCar(Vector3(0, 0.5f, -40));
    auto* skid = car->AddComponent<SkidChange>();
    Step();
    const Vector3 grass = Level("GrassZone")->transform()->position();
    // Setting the position teleports the car; the volume notices in the physics step that follows.
    car->transform()->SetPosition(Vector3(grass.x, 0.5f, grass.z));
    Step();
    EXPECT_TRUE(skid->onGrass);
    // 30 further along z is outside the zone, and leaving must clear the mark.
    car->transform()->SetPosition(Vector3(grass.x, 0.5f, grass.z + 30));
    Step();
    EXPECT_FALSE(skid->onGrass);
    // A root without one: nothing happens to anybody.
    debugLog.Clear();
    GameObject* crate = Crate("Crate", Vector3(grass.x, 1.0f, grass.z));
    Step();
    EXPECT_FALSE(skid->onGrass);
    EXPECT_EQ(crate->GetComponent<SkidChange>(), nullptr);
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(LevelTriggersTest, TheToggleVolumeHidesWhenAnyColliderLeaves) {
    auto* renderer = Level("ToggleZone")->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->enabled());
    const Vector3 zone = Level("ToggleZone")->transform()->position();
    // The crates are 1 wide and 4 apart between centres, so both fit in the zone without touching
    // each other.
    GameObject* a = Crate("A", zone + Vector3(-2, 0, 0));
    Crate("B", zone + Vector3(2, 0, 0));
    Step();
    EXPECT_TRUE(renderer->enabled());
    // B is still inside when A leaves. The volume keeps no count of what it holds, so one exit is
    // enough to hide the renderer.
    a->transform()->SetPosition(zone + Vector3(0, 0, 40));
    Step();
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(LevelTriggersTest, AvoidObstPullsInFrontOfCameraObstaclesOnly) {
    const Vector3 target(500, 5, 500), camera(500, 5, 510);
    struct Case { int layer; float z; };
    // Layer -1 stands for no wall at all. Layer 14 and the two camera layers must stop the view
    // and give z = 5.2, while a wall on layer 9 is ignored and gives the same 0 as an empty line.
    for (const Case& c : {Case{-1, 0.0f}, Case{14, 5.2f}, Case{content::kLayerCameraObstacle, 5.2f},
                          Case{content::kLayerCameraObstacleLarge, 5.2f}, Case{9, 0.0f}}) {
        // The values differ from zero to show what is taken over: x stays 1 in the result, but z
        // is replaced, being 0 and not 3 when nothing is in the way.
        KeepInBounds::targetPosition = Vector3(1, 2, 3);
        GameObject* wall = c.layer >= 0 ? Wall(c.layer, Vector3(500, 5, 505)) : nullptr;
        const Vector3 got = KeepInBounds::AvoidObst(camera, target);
        EXPECT_NEAR(got.z, c.z, 1e-3f) << c.layer;
        EXPECT_EQ(got.x, 1.0f);
        // AvoidObst does more than return the point: it also moves the KeepInBounds object there
        // in local space.
        EXPECT_EQ(KeepInBounds::Instance->transform()->localPosition(), got) << c.layer;
        // Removed at once, or the wall would still block the line in the next case.
        if (wall) engine::DestroyImmediate(wall);
    }
}

TEST_F(LevelTriggersTest, EnableComponentComparesWithTheObjectsName) {
    for (const char* name : {"Door", "Light"}) {
        GameObject* door = GameObject::Create("Door");
        // The object is inactive while it is put together, so compName is already set when
        // activation wakes the component.
        door->SetActive(false);
        auto* light = door->AddComponent<engine::Light>();
        light->SetEnabled(false);
        door->AddComponent<EnableComponent>()->compName = name;
        door->SetActive(true);
        Step();
        // The name is matched against the object, called "Door" in both rounds. Asking for "Light"
        // leaves the light off, although that is the component's type.
        EXPECT_EQ(light->enabled(), std::string(name) == "Door") << name;
    }
}

TEST_F(LevelTriggersTest, GravitronInstanceIsCachedThenFoundAgainThenNull) {
    Gravitron* level = Level("Gravitron")->GetComponent<Gravitron>();
    EXPECT_EQ(Gravitron::instance(), level);
    EXPECT_EQ(level->height(), 20.0f);
    GameObject* second = GameObject::Create("Second");
    auto* next = second->AddComponent<Gravitron>();
    // A second Gravitron does not displace the cached one while that is alive.
    EXPECT_EQ(Gravitron::instance(), level);
    engine::DestroyImmediate(level->gameObject());
    // Destroying the cached object must not leave a stale pointer: the next call searches again
    // and finds the remaining one, and once that is gone too it gives null.
    EXPECT_EQ(Gravitron::instance(), next);
    engine::DestroyImmediate(second);
    EXPECT_EQ(Gravitron::instance(), nullptr);
}

TEST_F(LevelTriggersTest, TheStartLineStartsATimedBodyOnceAndTheStayTriggerDefaultsItsDirection) {
    GameObject* line = GameObject::Create("StartLine");
    line->transform()->SetPosition(Vector3(400, 1, 400));
    auto* box = line->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(4, 2, 4));
    auto* start = line->AddComponent<StartTimeCollider>();
    auto* stay = line->AddComponent<RaceStayTrigger>();
    GameObject* crate = Crate("Crate", Vector3(400, 1, 420));
    GameObject* stranger = Crate("Stranger", Vector3(400, 1, 380));
    auto* manager = GameObject::Create("CheckpointManager")->AddComponent<CheckpointManager>();
    // Only the crate is entered as a timed vehicle; the stranger crosses the same line later to
    // show that unlisted bodies get no start time.
    manager->vehicles->emplace_back(crate->GetComponent<engine::Rigidbody>());
    manager->startTimeCollider = box;
    start->vehicles = manager->vehicles;   // a placed start line keeps the list it is given
    Step();
    // The box was not made a trigger by the test, so the components or the manager did this when
    // they started.
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(line->GetComponent<BaseStartTimeCollider>(), start) << "the placed component is kept";
    EXPECT_FALSE(manager->GetStartTime(crate->GetComponent<engine::Rigidbody>()));

    crate->transform()->SetPosition(Vector3(400, 1, 400));
    stranger->transform()->SetPosition(Vector3(401, 1, 400));
    Step();
    const std::optional<float> first = manager->GetStartTime(crate->GetComponent<engine::Rigidbody>());
    ASSERT_TRUE(first);
    // The start is stamped with the physics clock, so it equals the fixed time of the step in
    // which the crate entered.
    EXPECT_FLOAT_EQ(*first, engine::Time::fixedTime());
    EXPECT_FALSE(manager->GetStartTime(stranger->GetComponent<engine::Rigidbody>())) << "not timed";
    // The crate has to leave and be seen outside for a step, otherwise moving it back would not
    // count as a second entry.
    crate->transform()->SetPosition(Vector3(400, 1, 420));
    Step();
    crate->transform()->SetPosition(Vector3(400, 1, 400));
    Step();
    EXPECT_EQ(manager->GetStartTime(crate->GetComponent<engine::Rigidbody>()), first) << "a second crossing keeps the start";
    // No direction was assigned, so the trigger falls back to its own transform; the drag and
    // range are likewise the values it has when nobody sets them.
    EXPECT_EQ(stay->dunesGravityDir.get(), line->transform());
    EXPECT_EQ(stay->DunesDrag, 100.0f);
    EXPECT_EQ(stay->dunesPowerRange, 200.0f);
}

} // namespace
