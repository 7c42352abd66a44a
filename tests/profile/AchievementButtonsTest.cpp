// The social reward buttons: the amounts they show, a reward paid once per profile, and the
// greyed look that takes no taps.
#include <string>

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "profile/AchievementsManager.h"
#include "profile/ButtonAchievement.h"
#include "profile/ProfileEngineFixture.h"

namespace {

// Runs real button components against the stored profile. The manager is a shared instance, so it
// is dropped before and after each test to keep one test's list from reaching the next.
class AchievementButtonsTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        AchievementsManager::ResetInstance();
    }
    void TearDown() override {
        // The manager goes first, while the engine and profile set up by the base class still
        // exist.
        AchievementsManager::ResetInstance();
        ProfileEngineFixture::TearDown();
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // A button with every child the component looks for (labels and icons as the content has them).
    ButtonAchievement* Button(const std::string& key, bool withChildren = true) {
        // The children are in place before the component is added. The key is set after that, so a
        // test lets a frame pass before it reads labels or taps.
        auto* go = engine::GameObject::Create("Reward");
        go->AddComponent<engine::UIBoxCollider>();
        if (withChildren) {
            Child(go, "cashLabel")->AddComponent<engine::UILabel>();
            Child(go, "starLabel")->AddComponent<engine::UILabel>();
            Child(go, "icon")->AddComponent<engine::UISprite>();
            Child(go, "icon_d")->AddComponent<engine::UISprite>();
        }
        auto* button = go->AddComponent<ButtonAchievement>();
        button->achievementKey = key;
        return button;
    }
    static std::string Text(ButtonAchievement* b, const char* child) {
        return b->transform()->Find(child)->gameObject()->GetComponent<engine::UILabel>()->text();
    }
    // A missing preference reads as 0, the same as an amount never paid.
    static int Pref(const char* key) { return PlayerPrefsWrapper::GetInt(key, 0); }
};

TEST_F(AchievementButtonsTest, TheFirstTapPaysTheListedRewardAndLaterTapsPayNothing) {
    // Starting from 10 shows that the reward is added and does not replace the balance: 10 + 50 =
    // 60.
    PlayerPrefsWrapper::SetInt("Money", 10);
    ButtonAchievement* button = Button("FacebookLike");
    Frames(2);
    EXPECT_EQ(Text(button, "cashLabel"), "50");
    EXPECT_EQ(Text(button, "starLabel"), "1");

    button->OnClick();
    EXPECT_EQ(Pref("Money"), 60);
    EXPECT_EQ(Pref("Star"), 1);
    EXPECT_EQ(Pref("TotalXP"), 100);
    EXPECT_EQ(Pref("FacebookLike"), 1) << "completed in the profile";

    button->OnClick();
    // A fresh component with the key in other letter case still pays nothing. The once-only rule
    // therefore rests on the stored profile, not on a flag in the button or on the exact spelling.
    ButtonAchievement* again = Button("facebooklike");   // another button, same profile
    Frames(1);
    again->OnClick();
    EXPECT_EQ(Pref("Money"), 60);
    EXPECT_EQ(Pref("Star"), 1);
}

// Two lenient cases: a key absent from the list leaves the label empty and pays nothing, while a
// button without labels or icons still pays its reward, here 100 for RateUs.
TEST_F(AchievementButtonsTest, AnUnknownKeyOrMissingChildrenArePassedOver) {
    ButtonAchievement* unknown = Button("NoSuchReward");
    ButtonAchievement* bare = Button("RateUs", false);
    Frames(2);
    EXPECT_EQ(Text(unknown, "cashLabel"), "");
    unknown->OnClick();
    EXPECT_EQ(Pref("Money"), 0);
    bare->OnClick();
    // With no icons to swap, disabling must simply get through without touching a missing child.
    bare->disableButton();
    EXPECT_EQ(Pref("Money"), 100);
}

TEST_F(AchievementButtonsTest, DisablingGreysTheIconAndStopsTaps) {
    ButtonAchievement* button = Button("TwitterFollow");
    Frames(1);
    // Reads the sprite component, because the greyed look is made by enabling one of two sprites,
    // not by activating or deactivating their objects.
    auto widget = [&](const char* name) { return button->transform()->Find(name)->gameObject()->GetComponent<engine::UISprite>(); };
    auto* collider = button->gameObject()->GetComponent<engine::UIBoxCollider>();
    button->disableButton();
    EXPECT_FALSE(widget("icon")->enabled());
    EXPECT_TRUE(widget("icon_d")->enabled());
    // The collider is switched together with the icons, so look and tappability change as one;
    // enableButton must undo all three.
    EXPECT_FALSE(collider->enabled());
    button->enableButton();
    EXPECT_TRUE(widget("icon")->enabled());
    EXPECT_FALSE(widget("icon_d")->enabled());
    EXPECT_TRUE(collider->enabled());
}

} // namespace
