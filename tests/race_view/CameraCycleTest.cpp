// The views the camera button steps through and the view each camera type shows.
#include <gtest/gtest.h>

#include <vector>

#include "race_view/cameras/CameraCycle.h"

namespace {

using V = std::vector<CamType>;

// The rows compare whole vectors, so order counts as well as membership. FrontCam and DashCam
// appear in every row; the three flags add BallCam at the front, then DriftCam and FixedCam
// between those two. For example {true, false, true} gives Ball, Front, Fixed, Dash.
TEST(CameraCycle, TheCycleHoldsTheSwitchedOnViewsWithTheBallViewOnlyInABallGame) {
    struct Case { CameraCycleChoices choices; V cycle; };
    for (const Case& c : {Case{{true, false, false}, {CamType::BallCam, CamType::FrontCam, CamType::DashCam}},
                          Case{{false, false, false}, {CamType::FrontCam, CamType::DashCam}},
                          Case{{false, true, true}, {CamType::FrontCam, CamType::DriftCam, CamType::FixedCam, CamType::DashCam}},
                          Case{{true, false, true}, {CamType::BallCam, CamType::FrontCam, CamType::FixedCam, CamType::DashCam}}})
        EXPECT_EQ(CameraCycle(c.choices), c.cycle);
}

TEST(CameraCycle, EachStepShowsTheNextViewAndTheLastReturnsToTheFirst) {
    const V track = CameraCycle({false, true, false});
    const V arena = CameraCycle({true, false, false});
    struct Case { const V* cycle; CamType from, next; };
    // On track, which holds FrontCam, DriftCam and DashCam, a view missing from the list starts
    // again at the first entry: None, CutScene and the switched-off FixedCam all give FrontCam.
    // The remembered view passed in is DriftCam, so these rows also show that it is not used for
    // them.
    for (const Case& c : {Case{&track, CamType::FrontCam, CamType::DriftCam}, Case{&track, CamType::DriftCam, CamType::DashCam},
                          Case{&track, CamType::DashCam, CamType::FrontCam}, Case{&track, CamType::None, CamType::FrontCam},
                          Case{&track, CamType::CutScene, CamType::FrontCam}, Case{&track, CamType::FixedCam, CamType::FrontCam},
                          Case{&arena, CamType::BallCam, CamType::FrontCam}, Case{&arena, CamType::DashCam, CamType::BallCam}})
        EXPECT_EQ(ViewAfter(*c.cycle, c.from, CamType::DriftCam), c.next) << static_cast<int>(c.from);
    // The ball view outside the cycle goes back to the view it was chosen over.
    EXPECT_EQ(ViewAfter(track, CamType::BallCam, CamType::DriftCam), CamType::DriftCam);
    // An empty cycle has no next view, so the current DashCam comes back, not the remembered
    // FrontCam.
    EXPECT_EQ(ViewAfter({}, CamType::DashCam, CamType::FrontCam), CamType::DashCam);
}

TEST(CameraCycle, WithoutABallGameTheBallTypeShowsTheRememberedView) {
    struct Case { CamType type; bool ballGame; CamType remembered, shown; };
    // Of these rows, only BallCam outside a ball game is replaced: by the remembered DashCam, or
    // by FrontCam when None is remembered. DriftCam and CutScene pass through although FrontCam is
    // remembered.
    for (const Case& c : {Case{CamType::BallCam, true, CamType::DashCam, CamType::BallCam},
                          Case{CamType::BallCam, false, CamType::DashCam, CamType::DashCam},
                          Case{CamType::BallCam, false, CamType::None, CamType::FrontCam},
                          Case{CamType::DriftCam, false, CamType::FrontCam, CamType::DriftCam},
                          Case{CamType::CutScene, false, CamType::FrontCam, CamType::CutScene}})
        EXPECT_EQ(ViewShown(c.type, c.ballGame, c.remembered), c.shown) << static_cast<int>(c.type);
}

} // namespace
