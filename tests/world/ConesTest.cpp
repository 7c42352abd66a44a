/*
 * Checks two things about the level's cones: that a single one is enabled at a time, with the next
 * taking over when it goes, and that the locator finds a spot on the ground by casting rays
 * downwards at random offsets. The locator tests seed the shared random generator, which makes its
 * choices repeatable and its draws countable. What the locator tried is read from the debug log.
 * One more test clicks the developer button through simulated mouse input and looks at the
 * recorded loading request.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "car/vehicle/CarMain.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "session/GameSession.h"
#include "ui/ProgressLoadingLevel.h"
#include "world/FollowCone.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class ConesTest : public LevelFixture {
protected:
    FollowCone* Cone(int i) { return Level("Cone" + std::to_string(i))->GetComponent<FollowCone>(); }
    ConeLocator* Locator() { return Level("ConeLocator")->GetComponent<ConeLocator>(); }
};

TEST_F(ConesTest, OnlyTheFirstStartedConeIsEnabledAndTheNextTakesOver) {
    FollowCone* a = Cone(1);
    FollowCone* b = Cone(2);
    FollowCone* c = Cone(3);
    ASSERT_EQ(FollowCone::allInstances.size(), 3u);
    // The list follows the order in which the cones started, and its first entry is the enabled
    // one.
    EXPECT_EQ(FollowCone::allInstances[0].get(), a);
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(c->enabled());
    // Destroy takes effect only later, so a step is needed before the next cone can be seen to
    // take over.
    engine::Destroy(a->gameObject());
    Step();
    EXPECT_TRUE(b->enabled());
    EXPECT_FALSE(c->enabled());
    // Removing a cone that was waiting must shorten the list without disturbing the enabled one.
    engine::Destroy(c->gameObject());
    Step();
    EXPECT_TRUE(b->enabled());
    ASSERT_EQ(FollowCone::allInstances.size(), 1u);
    EXPECT_EQ(FollowCone::allInstances[0].get(), b);
    EXPECT_EQ(b->session.get(), GameSession::Instance.get());
    EXPECT_EQ(b->carMain.get(), engine::FindObjectOfType<CarMain>());
}

TEST_F(ConesTest, TheConesLightsLoseTheirFlare) {
    for (int i = 1; i <= 3; ++i)
        for (auto* light : Level("Cone" + std::to_string(i))->GetComponentsInChildren<engine::Light>(true))
            EXPECT_EQ(light->flare, nullptr) << i;
}

// Draws the developer button during the immediate pass.
class ConeGui : public engine::Behaviour {
public:
    engine::Ref<FollowCone> cone;
    void OnImmediateGui() override {
        // The Ref is empty once the cone is destroyed, and then nothing is drawn.
        if (FollowCone* c = cone.get()) c->OnGUIeeee();
    }
};

TEST_F(ConesTest, TheDeveloperRestartButtonReloadsTheActiveScene) {
    // A fixed size makes the click position below hit the button.
    engine::Screen::SetSize(640, 480);
    ProgressLoadingLevel::requests.clear();
    GameObject::Create("Gui")->AddComponent<ConeGui>()->cone = Cone(1);
    Step();
    // Mouse positions count from the bottom and the immediate GUI from the top, so 480 - 30 means
    // 30 pixels below the upper edge.
    engine::Input::SetMousePosition(50, 480 - 30);
    Step();
    // Press and release fall in separate frames, as the button needs to see both to count a click.
    engine::Input::SetMouseButton(0, true);
    Step();
    engine::Input::SetMouseButton(0, false);
    Step();
    ASSERT_EQ(ProgressLoadingLevel::requests.size(), 1u);
    EXPECT_EQ(ProgressLoadingLevel::requests[0].levelName, engine::SceneManager::GetActiveScene().name());
    EXPECT_FALSE(ProgressLoadingLevel::requests[0].sync);
}

TEST_F(ConesTest, ZeroIterationsStillTryOnce) {
    ConeLocator* locator = Locator();
    locator->coneCenter->SetPosition(Vector3(3000, 10, 3000));   // beyond the arena: nothing below
    locator->rayTestIteration = 0;
    engine::Random::InitState(11);
    Vector3 point, normal;
    EXPECT_FALSE(locator->GetPointOnMesh(point, normal));
    // Compares the state of the generator: after the same seed, two draws are skipped and the
    // third must equal this value. So the call took exactly two random numbers, which is one
    // attempt.
    const float next = engine::Random::value();
    engine::Random::InitState(11);
    engine::Random::value();
    engine::Random::value();
    EXPECT_EQ(engine::Random::value(), next);
    EXPECT_TRUE(debugLog.Has("Point on Mesh not found."));
    EXPECT_FALSE(debugLog.HasPrefix("hit.point: "));
}

TEST_F(ConesTest, AWallBelowIsAMissWithTheLines) {
    ConeLocator* locator = Locator();
    // With both radii at zero each ray starts exactly at the centre, so the logged origin can be
    // compared as text.
    locator->coneSpawnRadiusX->SetLocalPosition(Vector3::zero());
    locator->coneSpawnRadiusZ->SetLocalPosition(Vector3::zero());
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("wall"));
    // The box is 2 high around y = 2, so its top is at 3, the height expected in the logged hit
    // point.
    wall->transform()->SetPosition(Vector3(-30, 2, -140));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6, 2, 6));
    locator->rayTestIteration = 3;
    debugLog.Clear();
    // Marker values that no hit here could give; they show that a miss leaves the output
    // untouched.
    Vector3 point(7, 7, 7), normal(7, 7, 7);
    EXPECT_FALSE(locator->GetPointOnMesh(point, normal));
    EXPECT_EQ(point, Vector3(7, 7, 7));
    // Three attempts, but this line is logged once per call.
    EXPECT_EQ(debugLog.CountExact(ConeLocator::kUsedText), 1u);
    EXPECT_TRUE(debugLog.Has("Point on Mesh not found."));
    EXPECT_TRUE(debugLog.Has("rayOrigin: (-30.0, 10.0, -140.0)"));
    EXPECT_TRUE(debugLog.Has("hit.collider.gameObject: Wall"));
    EXPECT_TRUE(debugLog.Has("hit.point: (-30.0, 3.0, -140.0)"));
}

TEST_F(ConesTest, OverTheGroundAPointAndNormalRepeatableForASeed) {
    ConeLocator* locator = Locator();
    Vector3 first, firstNormal, again, againNormal;
    engine::Random::InitState(5);
    ASSERT_TRUE(locator->GetPointOnMesh(first, firstNormal));
    engine::Random::InitState(5);
    ASSERT_TRUE(locator->GetPointOnMesh(again, againNormal));
    EXPECT_EQ(first, again);
    EXPECT_EQ(firstNormal, againNormal);
    EXPECT_NEAR(first.y, 0.0f, 1e-3f);
    EXPECT_NEAR(firstNormal.y, 1.0f, 1e-4f);
    // The centre is at x = -30 and z = -140, and the random offset may reach 8 units along each
    // axis.
    EXPECT_LE(std::abs(first.x + 30.0f), 8.0f);
    EXPECT_LE(std::abs(first.z + 140.0f), 8.0f);
    EXPECT_FALSE(debugLog.Has("Point on Mesh not found."));
}

} // namespace
