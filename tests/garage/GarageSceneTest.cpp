#include <cmath>
#include <string>

#include "GarageFixture.h"
#include "content/GarageScene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "garage/CarInformations.h"
#include "garage/InstantiateCars.h"
#include "garage/SceneTransation.h"
#include "replay/ObjectActions.h"
#include "ui/UIGridSelected.h"

using engine::GameObject;

namespace {

class GarageSceneTest : public GarageFixture {};

TEST_F(GarageSceneTest, TheGarageShowsItsLineUpWithTheFreeCarLoaded) {
    engine::DestroyImmediate(root);   // the scene brings its own
    content::RegisterGarageScene();
    content::BuildGarageScene();
    RunFrames(3);
    ASSERT_EQ(CarInformations::all.size(), 9u);   // the rally car is hidden by default
    auto* carousel = GameObject::Find("_Inst_GarageScene/carView/camera");
    ASSERT_TRUE(carousel);
    EXPECT_TRUE(carousel->activeSelf());
    EXPECT_EQ(carousel->GetComponent<UIGridSelected>()->nodesParent.get(), InstantiateCars::Instance->theCars.get());
    ASSERT_TRUE(CarInformations::garageCar);
    EXPECT_EQ(CarInformations::garageCarId, std::string(CreateCarAction::defaultCar));
    EXPECT_EQ(CarInformations::garageCar->GetComponentInChildren<engine::UIButtonMessage>()->target.get(),
              GameObject::Find("CameraRig"));   // taps on the car go to the rig
    for (const char* name : {"Alpha_Glow_1", "Alpha_Glow_2", "Centre_round_Part"}) EXPECT_TRUE(GameObject::Find(name));
    EXPECT_EQ(debugLog->Errors(), 0);
    for (const char* t : {"prefs/GarageLoadingShutter", "prefs/GarageTransition", "prefs/GarageSliderShutter"})
        EXPECT_TRUE(engine::Resources::HasTemplate(t)) << t;
}

// A player meets the car bonnet first: the garage camera looks at the selected car's front from
// a three-quarter angle, and the slow turn of the rig keeps it there for the first minute.
TEST_F(GarageSceneTest, TheGarageCameraStartsOnTheCarsFrontThreeQuarter) {
    engine::DestroyImmediate(root);
    content::RegisterGarageScene();
    content::BuildGarageScene();
    RunFrames(3);
    ASSERT_TRUE(CarInformations::garageCar);
    auto* camera = GameObject::Find("CameraRig/CameraArm/MainCamera");
    ASSERT_TRUE(camera && camera->GetComponent<engine::Camera>());
    const engine::Transform* car = CarInformations::garageCar->transform();
    for (double seconds : {0.0, 60.0}) {
        RunSeconds(seconds);
        engine::Vector3 look = camera->transform()->forward();
        engine::Vector3 ahead = car->forward();
        look.y = ahead.y = 0.0f;
        const float cosine = engine::Vector3::Dot(look.normalized(), ahead.normalized());
        // Facing the car head-on is -1; a three-quarter view sits between about 20 and 60 degrees off.
        EXPECT_LT(cosine, -0.5f) << "after " << seconds << " s";
        EXPECT_GT(cosine, -0.95f) << "after " << seconds << " s";
    }
}

TEST_F(GarageSceneTest, TheTransitionTemplateClosesLoadsAndOpens) {
    content::RegisterGarageScene();
    SceneTransation::ResetForTests();
    engine::Ref<GameObject> t = engine::Instantiate(engine::Resources::LoadTemplate("prefs/GarageTransition"));
    RunFrames(1);
    auto* shutter = t->GetComponentInChildren<SceneTransation>();
    ASSERT_TRUE(shutter);
    EXPECT_TRUE(shutter->back_Anim);
    EXPECT_EQ(shutter->currentState, "Start");
    RunSeconds(0.6);
    EXPECT_TRUE(shutter->animFinished);
}

} // namespace
