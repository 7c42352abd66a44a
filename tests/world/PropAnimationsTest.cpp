/*
 * Checks small scenery behaviours: eyes that follow the camera, bats that wait for a tutorial to
 * end, characters that turn to each other after a click, and a few leftover components that mainly
 * log. Each test builds its own objects, runs frames of a fixed length and then looks at
 * directions, active flags or the captured log. The bats' played flag and the mouse input are
 * static, so the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "world/PropAnimations.h"
#include "world/SceneryTypes.h"

using engine::GameObject;
using engine::Vector3;

namespace scenery_tests {

class PropAnimations : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Reset before as well as after, so a flag left set by a test outside this fixture cannot
        // make the bats vanish at their first start.
        HalweenBats::ResetForTests();
        RegisterSceneryComponentTypes();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        HalweenBats::ResetForTests();
        EngineFixture::TearDown();
    }
    // Frames of 0.02 s, so Step(50) is one second of game time.
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    static GameObject* At(const std::string& name, Vector3 p) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(p);
        return g;
    }
    DebugLogCapture debugLog;
};

TEST_F(PropAnimations, TheEyesAnimationPlaysOnlyInTheThreeGarages) {
    struct Case { const char* scene; bool animates; };
    for (const Case c : {Case{"MainmenuGarage", true}, Case{"MainMenuCorvanne", true}, Case{"MainmenuAirplane", true},
                         Case{"AirportDrift", false}, Case{"mainmenugarage", false}, Case{"", false}})
        EXPECT_EQ(MummyEye::AnimatesIn(c.scene), c.animates) << c.scene;
}

TEST_F(PropAnimations, TheEyeSwingsTowardsTheCamera) {
    // The object has neither a Camera component nor a tag, so its name is all the eye can find it
    // by.
    GameObject* camera = At("MainCamera", Vector3(10, 0, 0));
    GameObject* eyeObject = At("Eye", Vector3::zero());
    auto* eye = eyeObject->AddComponent<MummyEye>();
    eye->speed = 2.0f;
    Step();
    EXPECT_EQ(eye->targetCamera.get(), camera->transform());
    Step(50);
    EXPECT_GT(Vector3::Dot(eyeObject->transform()->forward(), Vector3::right()), 0.99f);
    camera->transform()->SetPosition(Vector3(0, 0, 10));
    // The camera has moved a quarter turn round the eye, so the dot product starts near 0. Two
    // frames (0.04 s) must leave it under 0.9, and another two seconds must bring it above 0.99.
    Step(2);
    const float early = Vector3::Dot(eyeObject->transform()->forward(), Vector3::forward());
    Step(100);
    const float late = Vector3::Dot(eyeObject->transform()->forward(), Vector3::forward());
    EXPECT_LT(early, 0.9f) << "it swings, it does not jump";
    EXPECT_GT(late, 0.99f);
}

TEST_F(PropAnimations, TheBatsWaitWhileATutorialExistsAndShowOncePerRun) {
    GameObject* tutorial = GameObject::Create("Tutorial");
    GameObject* holder = GameObject::Create("Halloween");
    // Kept inactive while the component is added and its bats field is filled in, so that it
    // starts with the reference already in place.
    holder->SetActive(false);
    GameObject* bats = GameObject::Create("Bats");
    bats->transform()->SetParent(holder->transform(), false);
    holder->AddComponent<HalweenBats>()->bats = bats;
    holder->SetActive(true);
    // The tutorial is recognised by its name alone. 30 frames give the bats 0.6 s in which they
    // must stay hidden; after the Destroy they get 0.3 s to appear.
    Step(30);
    EXPECT_FALSE(bats->activeSelf()) << "shown during the tutorial";
    EXPECT_FALSE(HalweenBats::played);
    engine::Destroy(tutorial);
    Step(15);
    EXPECT_TRUE(bats->activeSelf());
    EXPECT_TRUE(HalweenBats::played);
    // Switched on again later in the run, the bats are gone at once.
    engine::Ref<GameObject> held(bats);
    holder->SetActive(false);
    holder->SetActive(true);
    Step();
    EXPECT_FALSE(held);
}

TEST_F(PropAnimations, AClickPicksOnlyADialogCharacterAndTheTwoTurnToEachOther) {
    GameObject* cameraObject = At("MainCamera", Vector3(0, 5, -15));
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetRotation(engine::Quaternion::Euler(15, 0, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    GameObject* me = At("Mechanic", Vector3(-3, 1, 0));
    auto* chat = me->AddComponent<ChatOnClick>();
    // Has a collider, so the click can hit it, but no DialogSystemComponent; that is the one
    // difference that matters between it and the pilot.
    GameObject* crate = At("Crate", Vector3(3, 1, 0));
    crate->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
    GameObject* figure = At("Pilot", Vector3(0, 1, 8));
    figure->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 2, 1));
    figure->AddComponent<DialogSystemComponent>();
    Step();
    // Turns a world point into mouse pixels through the camera, then holds the button for one
    // frame and releases it for one, so that a second click counts as a new press.
    const auto click = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        engine::Input::SetMousePosition(s.x, s.y);
        engine::Input::SetMouseButton(0, true);
        Step();
        engine::Input::SetMouseButton(0, false);
        Step();
    };
    // The points lie on the colliders' near faces: the crate is 2 deep around z = 0, giving -1,
    // and the pilot 1 deep around z = 8, giving 7.5.
    click(Vector3(3, 1, -1));
    EXPECT_EQ(chat->state, ChatOnClick::ChattingState::Idle) << "the crate has no dialog";
    click(Vector3(0, 1, 7.5f));
    EXPECT_EQ(chat->currentPickedObject.get(), figure);
    EXPECT_EQ(chat->oldPickedObject.get(), figure);
    EXPECT_TRUE(debugLog.Contains("currentPickedObject  : Pilot"));
    Step(300);
    EXPECT_EQ(chat->state, ChatOnClick::ChattingState::ShowDialogs);
    // From the mechanic to the pilot, (3, 0, 8) scaled to about (0.35, 0, 0.94). The pilot must
    // face the opposite way, and the mechanic along it within about 18 degrees.
    const Vector3 between = (figure->transform()->position() - me->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(figure->transform()->forward(), between * -1.0f), 0.99f);
    EXPECT_GT(Vector3::Dot(me->transform()->forward(), Vector3(between.x, 0, between.z).normalized()), 0.95f);
}

TEST_F(PropAnimations, TheLeftoversLogAndTheBodyPickerRemovesItself) {
    GameObject* picker = GameObject::Create("Picker");
    picker->AddComponent<RacerBodySelection>();
    engine::Ref<GameObject> held(picker);
    GameObject::Create("Driver")->AddComponent<PlayDriverAnim>()->PlayAnimation();
    GameObject::Create("Steps")->AddComponent<CharacterAnimEvent>();
    Step(2);
    EXPECT_FALSE(held);
    EXPECT_TRUE(debugLog.Has("IsThis Used----------------"));
    EXPECT_TRUE(debugLog.Has("================================ is this used ????????????????"));
    // The step event does nothing visible, so the proof is indirect: a message that found no
    // receiver would be logged with its name.
    GameObject::Find("Steps")->SendMessage("walkSound", engine::Value(1.0f));
    EXPECT_FALSE(debugLog.Contains("walkSound")) << "the step event has a receiver";
}

} // namespace scenery_tests
