// The intro fade overlay's animation events switch the chase camera's lens flare.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/LensFlare.h"
#include "race_view/cameras/CameraFadeAnimation.h"
#include "race_view/cameras/SoccerCamera.h"

namespace {

using CameraFadeAnimationTest = CameraFixture;

TEST_F(CameraFadeAnimationTest, TheOverlaysEventsTurnTheFlareOffAndOn) {
    RunFrames(1);
    engine::Transform* overlay = rig->cam->transform()->Find("FadeOverlay");
    ASSERT_NE(overlay, nullptr);
    auto* fade = overlay->gameObject()->GetComponent<CameraFadeAnimation>();
    ASSERT_NE(fade, nullptr);
    auto* flare = rig->cam->GetComponent<engine::LensFlare>();
    // The fade must hold the very flare that sits on the rig's camera; otherwise the checks below
    // would watch a component that the events do not touch.
    ASSERT_EQ(fade->flare.get(), flare);
    overlay->gameObject()->SendMessage("FadeInStart");
    EXPECT_FALSE(flare->enabled());
    // Close and Disable arrive while the flare is off and must leave it off. It comes back on with
    // FadeOutStart, not with the end of the fade-in.
    overlay->gameObject()->SendMessage("Close");
    overlay->gameObject()->SendMessage("Disable");
    EXPECT_FALSE(flare->enabled());
    overlay->gameObject()->SendMessage("FadeOutStart");
    EXPECT_TRUE(flare->enabled());
}

} // namespace
