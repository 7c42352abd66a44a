/*
 * Checks the defaults of ProfileServices end to end: a user id set in the configuration comes back
 * through it, and an integer written through it lands in the player preferences.
 */
#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "profile/ProfileServices.h"
#include "support/EngineFixture.h"

namespace {

class ProfileServicesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes after the base set-up, so the test body starts on the defaults.
        ProfileServices::ResetToDefaults();
    }
};

TEST_F(ProfileServicesTest, DefaultsReachIdentityPreferencesAndRewardTable) {
    ConfigFile::SetUserId("player42");
    EXPECT_EQ(ProfileServices::UserId(), "player42");

    ProfileServices::SetProfileInt("RateUs", 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("RateUs", 0), 1);
    EXPECT_EQ(ProfileServices::GetProfileInt("RateUs", 0), 1);

    // A known key gives a filled optional, an unknown one an empty optional.
    auto reward = ProfileServices::GetEconomyData("RateUs");
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(reward->star, 3);
    EXPECT_FALSE(ProfileServices::GetEconomyData("NotARewardKey").has_value());
}

} // namespace
