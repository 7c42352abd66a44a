// The classic scenes from the garage: "Classic" opens the one-car selection, "Change" steps
// the car, "Race" starts the classic race on the test circuit with its HUD, the throttle
// drives the car away, and the HUD's garage button brings the player back.
#include <gtest/gtest.h>

#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "garage/CarSelector2.h"
#include "garage/RacingHUD.h"

namespace {

class ClassicScenesPlaythrough : public GarageStartFixture {
protected:
    static void Save(const engine::Picture& p, const std::string& name) {
        KeepShot(p, "CLASSIC_SHOTS", "/tmp/classic-" + name + ".png");
    }
    static CarSelector2* Selector() {
        engine::GameObject* go = Live("CarSelector");
        return go ? go->GetComponent<CarSelector2>() : nullptr;
    }
    static RacingHUD* Hud() {
        engine::GameObject* go = Live("racingHUD");
        return go ? go->GetComponent<RacingHUD>() : nullptr;
    }
};

TEST_F(ClassicScenesPlaythrough, ClassicSelectsACarAndRacesItOnTheTestCircuitThenBackToTheGarage) {
    Save(Frame(), "garage");
    ASSERT_TRUE(ClickObject("ClassicButton"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "CarSelection"; }, 15.0)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return Selector() && Selector()->car; }, 5.0));
    RunSeconds(1.5);
    const engine::Picture selection = Frame();
    Save(selection, "selection");
    EXPECT_GT(CountContrast(selection, {440, 200, 400, 300}), 200) << "no car drawn";
    EXPECT_EQ(Selector()->current_body_model, "Dodge_Challenger");

    ASSERT_TRUE(ClickObject("ChangeButton"));
    RunSeconds(0.3);
    EXPECT_EQ(Selector()->current_body_model, "Dodge_Challenger_MED");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "Dodge_Challenger_MED");

    ASSERT_TRUE(ClickObject("RaceButton"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "track1"; }, 15.0)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return Hud() && Hud()->car; }, 5.0));
    RunSeconds(5.5);   // the race clock runs from 4 s
    const engine::Picture race = Frame();
    Save(race, "race");
    EXPECT_EQ(LabelText("Lap"), "0/3");
    EXPECT_NE(LabelText("Time"), "0:0:0") << "the race clock runs";
    EXPECT_GT(CountContrast(race, {440, 300, 400, 300}), 200) << "no car drawn";
    // The throttle pulls the car away, straight down the start line.
    const engine::Vector3 start = Hud()->car->transform()->position();
    const engine::Vector3 heading = Hud()->car->transform()->forward();
    Hold(engine::KeyCode::UpArrow);
    RunSeconds(2.5);
    Release(engine::KeyCode::UpArrow);
    const engine::Vector3 moved = Hud()->car->transform()->position() - start;
    EXPECT_GT(moved.magnitude(), 10.0f) << "the car stays at the start";
    EXPECT_GT(engine::Vector3::Dot(moved.normalized(), heading), 0.9f) << "the car turns off the line";
    EXPECT_NE(LabelText("Speed"), "0") << "the speed label stays at 0";

    ASSERT_TRUE(ClickObject("BackButton"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 15.0)) << ActiveScene();
}

} // namespace
