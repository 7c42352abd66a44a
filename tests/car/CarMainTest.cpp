// Reset keys, cooldown, camera key and forwarded keys of the session object.
#include <gtest/gtest.h>

#include "CarSessionFixture.h"
#include "car/vehicle/CarMain.h"
#include "car/vehicle/GravityPull.h"
#include "engine/Input.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIInput.h"
#include "race_view/cameras/SoccerCamera.h"

using engine::Input;
using engine::KeyCode;

namespace {

class KeyCounter : public engine::Behaviour {
public:
    // The bound key sends its message by this name.
    KeyCounter() { RegisterMessage("Honk", &KeyCounter::Honk); }
    void Honk() { ++honks; }
    int honks = 0;
};

class CarMainTest : public CarSessionFixture {
protected:
    void SetUp() override {
        CarSessionFixture::SetUp();
        // Key state is static; clearing it before and after keeps a held key from reaching the
        // next test.
        Input::ResetForTests();
        main = engine::GameObject::Find("MAIN")->AddComponent<CarMain>();
        camera = engine::GameObject::Create("MainCamera")->AddComponent<SoccerCamera>();
        car = Spawn();
        session->playerCar = car.object;
        session->gravityPull = car.object->AddComponent<GravityPull>();
        // 1.2 s of rest is needed because a moving car is refused a reset.
        Steps(60);   // settled and still
    }
    void TearDown() override {
        Input::ResetForTests();
        CarSessionFixture::TearDown();
    }
    // Down for one frame and up for the next, so pressing the same key again counts as a new
    // press.
    void Press(KeyCode key) {
        Input::SetKey(key, true);
        Steps(1);
        Input::SetKey(key, false);
        Steps(1);
    }
    // A reset lifts the car one unit.
    bool ResetsOnReturn() {
        // Height is compared right after the key press, before the lifted car falls back. Half a
        // unit separates the one-unit lift from small suspension movement.
        const float before = car.position().y;
        Press(KeyCode::Return);
        const bool lifted = car.position().y > before + 0.5f;
        Steps(100);   // settle again (2 s)
        return lifted;
    }
    CarMain* main = nullptr;
    SoccerCamera* camera = nullptr;
    Car car;
};

TEST_F(CarMainTest, ReturnResetsAReadyCarOncePerRespawnTime) {
    EXPECT_TRUE(ResetsOnReturn());
    EXPECT_FALSE(main->timerOK);
    // Each call takes 2.04 s, so this press comes about 2 s after the first; the third comes after
    // about 8 s.
    EXPECT_FALSE(ResetsOnReturn()) << "within 6 s";
    Steps(200);   // 4 s more: past 6 s
    EXPECT_TRUE(ResetsOnReturn());
}

TEST_F(CarMainTest, MovingCarIsNotReset) {
    // Already 0.6 units per second counts as moving. The refused attempt must not start the
    // cooldown, hence timerOK stays true.
    car.body->SetVelocity(engine::Vector3(0, 0, 0.6f));
    const float before = car.position().y;
    main->ResetCar();
    EXPECT_LT(car.position().y, before + 0.5f);
    EXPECT_TRUE(main->timerOK);
}

TEST_F(CarMainTest, WithoutAPlayerCarNothingHappens) {
    session->playerCar = nullptr;
    main->ResetCar();
    EXPECT_TRUE(main->timerOK);
}

TEST_F(CarMainTest, CKeyAsksTheChaseCameraForTheNextView) {
    Press(KeyCode::C);
    EXPECT_EQ(camera->nextCalls, 1);
    Press(KeyCode::P);   // no editor: nothing
    EXPECT_EQ(camera->nextCalls, 1);
}

TEST_F(CarMainTest, PausedNothingResetsButBoundKeysStillSend) {
    auto* target = engine::GameObject::Create("Horn");
    auto* counter = target->AddComponent<KeyCounter>();
    auto* gone = engine::GameObject::Create("Gone");
    main->fowrwardInputs = {{static_cast<int>(KeyCode::H), engine::Ref<engine::GameObject>(target), "Honk"},
                            {static_cast<int>(KeyCode::H), engine::Ref<engine::GameObject>(gone), "Honk"}};
    // Destroyed after being bound: the key must cope with a dead target and still reach the living
    // one.
    engine::DestroyImmediate(gone);
    session->gamePaused = true;
    EXPECT_FALSE(ResetsOnReturn());
    Press(KeyCode::C);
    EXPECT_EQ(camera->nextCalls, 0);
    Press(KeyCode::H);
    EXPECT_EQ(counter->honks, 1);
    session->gamePaused = false;
    // Works at once, which shows that the press during the pause used up no cooldown.
    EXPECT_TRUE(ResetsOnReturn());
}

TEST_F(CarMainTest, KeysTypedIntoATextFieldNeitherResetNorSwitchTheCamera) {
    auto* field = engine::GameObject::Create("ChatLine");
    field->AddComponent<engine::UIInput>();
    // Selecting an object with a text input marks the keyboard as taken; clearing the selection
    // below gives the keys back.
    engine::UICamera::SetSelectedObject(field);
    EXPECT_FALSE(ResetsOnReturn()) << "Return sends the line";
    Press(KeyCode::C);
    EXPECT_EQ(camera->nextCalls, 0);
    engine::UICamera::SetSelectedObject(nullptr);
    EXPECT_TRUE(ResetsOnReturn());
}

} // namespace
