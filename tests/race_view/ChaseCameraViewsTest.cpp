// The chase rig's views as a scene decides them: the ball view only where goals are, the
// camera button's step without a HUD.
#include <gtest/gtest.h>

#include <vector>

#include "CameraFixture.h"
#include "engine/GameObject.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/arena/FootballGoal.h"

namespace {

class ChaseCameraViews : public CameraFixture {
protected:
    std::vector<std::string> Steps(int n) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            rig->NextView();
            names.push_back(rig->GetCameraName());
        }
        return names;
    }
};

TEST_F(ChaseCameraViews, WithoutGoalsTheBallTypeShowsTheFrontViewAndTheStepSkipsIt) {
    MakeBall({0, 0.5f, -20});
    MakePlayerCar();
    RunFrames(2);   // the rig starts and reads the scene
    rig->SetCurrent(CamType::BallCam);
    EXPECT_EQ(rig->Current(), CamType::BallCam);
    EXPECT_TRUE(rig->oldFrontCam->enabled());
    EXPECT_FALSE(rig->oldBallCam->enabled());
    EXPECT_EQ(rig->GetCameraName(), "Front cam");
    EXPECT_EQ(Steps(3), (std::vector<std::string>{"Dash cam", "Front cam", "Dash cam"}));
}

TEST_F(ChaseCameraViews, WithGoalsTheStepPassesThroughTheBallView) {
    engine::GameObject::Create("Goal")->AddComponent<FootballGoal>();
    MakeBall({0, 0.5f, 20});
    MakePlayerCar();
    RunFrames(2);
    rig->SetCurrent(CamType::BallCam);
    EXPECT_TRUE(rig->oldBallCam->enabled());
    EXPECT_EQ(Steps(3), (std::vector<std::string>{"Front cam", "Dash cam", "Ball cam"}));
    EXPECT_TRUE(rig->oldBallCam->enabled());
    EXPECT_EQ(rig->currentOfList, CamType::DashCam);
}

} // namespace
