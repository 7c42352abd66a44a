// The garage's profile button: its avatar, the three bars with their icons, the medal counts
// and the click that opens the profile page (a second click replaces it).
#include <gtest/gtest.h>

#include <string>

#include "content/ProfileContent.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/LoadProfilePage.h"
#include "profile/ProfilePage.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/RankingsFixture.h"

namespace {

class ProfileButtonTest : public RankingsFixture {
protected:
    void SetUp() override {
        RankingsFixture::SetUp();
        content::RegisterProfileContent();
        http.On(Path("PostGameData"), LoopbackReply::Ok(R"({"Error":""})"));
        AvatarManager::myAvatarLarge = nullptr;
    }
    void TearDown() override {
        AvatarManager::myAvatarLarge = nullptr;
        RankingsFixture::TearDown();
    }
    // The garage's button as its content builds it, under a top bar of its own.
    LoadProfilePage* Button() {
        auto* top = engine::GameObject::Create("TopBar");
        auto* root = engine::GameObject::Create("GarageRoot");
        content::BuildGarageProfile(top, root);
        Frame(0.1);
        return engine::FindObjectOfType<LoadProfilePage>();
    }
    static engine::Texture* Shown(LoadProfilePage* b) {
        auto m = b->AvatarImage ? b->AvatarImage->material() : nullptr;
        return m ? m->mainTexture().get() : nullptr;
    }
    static bool IconsShown(progressBarGUI* bar) {
        engine::Transform* icon = bar->transform()->Find("icon");
        return icon && icon->gameObject()->activeSelf();
    }
};

TEST_F(ProfileButtonTest, TheAvatarTheBarsAndTheMedals) {
    GameData* profile = GameData::Current();
    profile->ad_video_watched = 7;
    profile->ad_video_watched_max = 20;   // the button keeps its own 50
    profile->gold_medals = 3;
    profile->bronze_medals = 1;
    PlayerPrefsWrapper::SetInt("RewardDays", 12);
    PlayerPrefsWrapper::SetInt("ConsecutiveDays", 3);
    LoadProfilePage* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Shown(button), engine::Resources::Load<engine::Texture2D>("theme1/HD/Profile").get()) << "no own picture yet";
    // The first frame refreshes: truncated percentages, the icons shown, the medal counts.
    EXPECT_EQ(button->dailyReturn->progress, 40);
    EXPECT_EQ(button->videoWatched->progress, 14);
    EXPECT_EQ(button->weeklyReturn->progress, 42) << "3/7 = 42.86, truncated";
    EXPECT_TRUE(IconsShown(button->dailyReturn.get()));
    EXPECT_EQ(button->goldMedal->text(), "3");
    EXPECT_EQ(button->silverMedal->text(), "0");
    EXPECT_EQ(button->bronzeMedal->text(), "1");
    // Next refresh only after 5 s.
    PlayerPrefsWrapper::SetInt("RewardDays", 30);
    for (int i = 0; i < 49; ++i) Frame(0.1);
    EXPECT_EQ(button->dailyReturn->progress, 40);
    for (int i = 0; i < 3; ++i) Frame(0.1);
    EXPECT_EQ(button->dailyReturn->progress, 100);

    // The own picture when it changes.
    AvatarManager::myAvatarLarge = std::make_shared<engine::Texture2D>(8, 8);
    AvatarManager::SetAvatar(AvatarManager::myAvatarLarge);
    EXPECT_EQ(Shown(button), AvatarManager::myAvatarLarge.get());
}

TEST_F(ProfileButtonTest, AClickOpensThePageAndASecondClickReplacesIt) {
    LoadProfilePage* button = Button();
    auto* rig = button->gameObject();
    auto* animator = rig->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    button->OnClick();
    for (int i = 0; i < 5; ++i) Frame(0.1);
    auto* page = engine::GameObject::Find(ProfilePage::kScreen);
    ASSERT_NE(page, nullptr) << "loaded after 0.2 s";
    EXPECT_EQ(GuiManager::peek_gui("")->guiObj.get(), page) << "the root screen";
    Frame(0.0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Reverse");
    // The page's copy name is not "ProfilePage": a second click loads a new one in its place.
    button->OnClick();
    for (int i = 0; i < 5; ++i) Frame(0.1);
    const auto pages = engine::FindObjectsOfType<ProfilePage>();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0]->gameObject(), page);
    GuiManager::ClearGui();
    Frame(0.0);
    Frame(0.0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Forward") << "the page went";

    // A button for show only never opens the page.
    button->onlyImageDisplay = true;
    button->OnClick();
    for (int i = 0; i < 5; ++i) Frame(0.1);
    EXPECT_TRUE(engine::FindObjectsOfType<ProfilePage>().empty());
}

} // namespace
