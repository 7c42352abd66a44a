#include <string>

#include "GarageFixture.h"
#include "content/GarageScene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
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
