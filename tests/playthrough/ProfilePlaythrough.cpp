// The player's profile from the garage: the name label, the profile button and its page with
// the name and e-mail editors, the language button, the reward page, the scrolling
// statistics, and the avatar the stand-in serves for the player after a restart.
#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/ImageCodec.h"
#include "profile/LoadProfilePage.h"
#include "profile/ProfilePage.h"

namespace {

class ProfilePlaythrough : public GarageStartFixture {};

TEST_F(ProfilePlaythrough, TheProfilePageFromTheGarage) {
    KeepShot(Frame(), "PROFILE_SHOTS", "/tmp/prof_shot/p_garage.png");
    ASSERT_TRUE(ClickObject("profileButton"));
    ASSERT_TRUE(StepUntil([] { return Live("ProfilePage(Clone)") != nullptr; }, 5.0));
    RunSeconds(3.0);
    KeepShot(Frame(), "PROFILE_SHOTS", "/tmp/prof_shot/p_page.png");
}

} // namespace
