// The garage's top menu and first-start tutorial as a new player meets them: the tutorial
// paged through with the keys, the about page (and its one-time badge), the credits screen,
// the achievements box, and the back button of the single-player pages.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"

#include <string>

#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/CameraRotate.h"
#include "platform/GamesPlatform.h"
#include "ui/GuiManager.h"
#include "ui/ShowTutorial.h"
#include "ui/SinglePlayerGUI.h"

namespace {

using engine::KeyCode;

// The tutorial is still ahead when this class's test starts, because passTutorial is cleared;
// TopMenuPlaythrough below leaves the fixture's value as it is.
class GarageMenuPlaythrough : public GarageStartFixture {
protected:
    // gtest constructs the fixture before it calls SetUp, so the flag is already cleared when the
    // start-up steps run.
    GarageMenuPlaythrough() { passTutorial = false; }

    // Gives the name of the GUI entry that peek_gui reports, or an empty string when there is
    // none, so comparing with "" checks that no screen was opened.
    static std::string Top() {
        auto e = GuiManager::peek_gui("");
        return e ? e->name : "";
    }
    // A timeout in ASSERT_TRUE records a fatal failure but returns only from this helper; the test
    // that called it carries on.
    void ReachGarageAgain() {
        Restart();
        // Both conditions count: the scene can be the active one before its entry button is shown.
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }, 40.0))
            << ActiveScene();
        RunSeconds(1.0);
    }
};

TEST_F(GarageMenuPlaythrough, TheFirstGarageShowsTheTutorialOnceAndItsKeysPageThroughIt) {
    // The garage came up a second ago: the tutorial decides three seconds in.
    EXPECT_FALSE(Shown("TutorialPanel"));
    // About one of the three seconds has already passed, so the panel is due in roughly two and
    // the limit leaves about one to spare.
    ASSERT_TRUE(StepUntil([] { return Shown("TutorialPanel"); }, 3.0));
    EXPECT_TRUE(ShowTutorial::IsVisible);
    RunSeconds(0.5);
    engine::Picture frame = Frame();
    ExpectGolden(frame, "tests/playthrough/golden/garage_tutorial.png");
    // A missing title falls back to a zero-sized rectangle instead of reading an empty optional.
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("TutorialTitle").value_or(PixelRect{}), kTextInk));
    EXPECT_FALSE(Shown("TutorialContinue"));

    // The garage under it takes no click.
    ClickObject("SinglePlayerButton");
    // The click's result is ignored on purpose: what matters is that, half a second later, no mode
    // page is shown and no GUI entry exists.
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("select_mode_gui"));
    EXPECT_EQ(Top(), "");

    // One press must not be enough: the continue button is still hidden after the first D and
    // appears only after the second.
    Press(KeyCode::D);
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("TutorialContinue"));
    Press(KeyCode::D);
    RunSeconds(0.6);
    ASSERT_TRUE(Shown("TutorialContinue")) << "every page seen";
    frame = Frame();
    // The colour has the same values as kAccent in GaragePlaythrough.cpp; if the theme's accent
    // changes, both need changing.
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("TutorialContinue").value_or(PixelRect{}), {242, 140, 25}, 40, 200)) << "the continue button is drawn";
    ClickObject("TutorialContinue");
    // Live also finds inactive objects, so this waits until the tutorial is really gone, which is
    // stricter than not being shown.
    ASSERT_TRUE(StepUntil([] { return !Live("GarageTutorial"); }, 1.0));
    EXPECT_FALSE(ShowTutorial::IsVisible);
    ClickObject("SinglePlayerButton");
    EXPECT_TRUE(StepUntil([] { return Shown("select_mode_gui"); }, 3.0)) << "the garage takes clicks again";

    // The garage loaded again shows no tutorial.
    ReachGarageAgain();
    // With the second spent in ReachGarageAgain this makes about five, well past the three-second
    // decision, so an absent tutorial was not merely late.
    RunSeconds(4.0);
    EXPECT_FALSE(Live("GarageTutorial"));
    EXPECT_FALSE(ShowTutorial::IsVisible);
}

class TopMenuPlaythrough : public GarageStartFixture {
protected:
    static std::string Top() {
        auto e = GuiManager::peek_gui("");
        return e ? e->name : "";
    }
    // Compares each collider and sprite under topButtons, inactive ones included, with the wanted
    // state and stops at the first mismatch. It records a failure itself, so it must not be polled
    // inside StepUntil: a single early miss would fail the test.
    static bool TopMenuIs(bool on) {
        engine::GameObject* top = Live("topButtons");
        // A missing menu gives false for either argument, so TopMenuIs(false) is not the same as
        // !TopMenuIs(true).
        if (!top) return false;
        for (auto* box : top->GetComponentsInChildren<engine::UIBoxCollider>(true))
            if (box->enabled() != on) {
                ADD_FAILURE() << box->gameObject()->name();
                return false;
            }
        for (auto* sprite : top->GetComponentsInChildren<engine::UISprite>(true))
            if (sprite->enabled() != on) {
                ADD_FAILURE() << sprite->gameObject()->name();
                return false;
            }
        return true;
    }
};

TEST_F(TopMenuPlaythrough, TheAboutPageHidesTheMenuAndItsBadgeGoesForGood) {
    // The badge has to be there first, or its absence later would prove nothing.
    ASSERT_TRUE(Shown("MoreBadge"));
    ExpectGolden(Frame(), "tests/playthrough/golden/garage_top_menu.png");
    ASSERT_TRUE(ClickObject("MoreButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("AboutPage"); }, 3.0));
    RunSeconds(0.3);
    const engine::Picture frame = Frame();
    // The support facts at the top left carry this run's own player id.
    ExpectGolden(frame, "tests/playthrough/golden/about_page.png", 24, 0.03);
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("AboutTitle").value_or(PixelRect{}), kTextInk));
    EXPECT_EQ(Top(), "AboutPage");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_TRUE(TopMenuIs(false)) << "the top menu's widgets and colliders are off";
    EXPECT_FALSE(Shown("MoreBadge"));
    // Fatal, so that the next line never dereferences a null instance.
    ASSERT_NE(CameraRotate::instance.get(), nullptr);
    EXPECT_GE(CameraRotate::instance->DisableRotating, 900.0f);

    ASSERT_TRUE(ClickObject("CloseButton"));
    ASSERT_TRUE(StepUntil([] { return !Live("AboutPage"); }, 2.0));
    EXPECT_TRUE(TopMenuIs(true));

    // After a restart of the game the badge stays gone.
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("MoreButton"); }, 40.0)) << ActiveScene();
    RunSeconds(1.0);
    // This is the lasting proof: while the about page was open the whole menu was off, which could
    // have hidden the badge too.
    EXPECT_FALSE(Shown("MoreBadge"));
    // Fails only if the tutorial object exists and its panel is shown; a hidden leftover is
    // accepted.
    EXPECT_FALSE(Live("GarageTutorial") && Shown("TutorialPanel"));
}

TEST_F(TopMenuPlaythrough, CreditsScrollAndCloseAchievementsAskOrShowAndTheModePageGoesBack) {
    ASSERT_TRUE(ClickObject("CreditsButton"));
    // The trailing space belongs to the screen's name, and each lookup and comparison here has to
    // keep it.
    ASSERT_TRUE(StepUntil([] { return Shown("Player Credits "); }, 3.0));
    Step(2);
    EXPECT_EQ(Top(), "Player Credits ");
    EXPECT_TRUE(TopMenuIs(false));
    engine::GameObject* camera = Live("CreditsCamera");
    ASSERT_NE(camera, nullptr);
    const float before = camera->transform()->localPosition().y;
    RunSeconds(1.5);
    // The camera moves down while the credits run: starting at y = 0 it must be below -40 after
    // the 1.5 seconds.
    EXPECT_LT(camera->transform()->localPosition().y, before - 40.0f) << "the credits scroll";
    const engine::Picture frame = Frame();
    ExpectGolden(frame, "tests/playthrough/golden/player_credits.png");
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("Player Credits "); }, 2.0)) << "Escape closes it";
    EXPECT_TRUE(TopMenuIs(true));

    // Achievements: the platform's box when signed in, a sign-in request when not.
    if (!platform::GamesPlatform::IsSignedIn()) platform::GamesPlatform::SignInNow();
    ASSERT_TRUE(ClickObject("AchievementsButton"));
    EXPECT_TRUE(platform::GamesPlatform::IsAchievementsUIShown());
    // The game's own popup, its title drawn in the theme's text, closed by its button.
    ASSERT_TRUE(StepUntil([] { return Shown("AchievementsCloseButton"); }, 2.0)) << "no themed achievements popup";
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "/tmp/p2_achievements.png");
    EXPECT_GT(CountContrast(Frame(), RectOf(Live("AchievementsScreen")->transform()->Find("Title")->gameObject())), 50);
    ASSERT_TRUE(ClickObject("AchievementsCloseButton"));
    ASSERT_TRUE(StepUntil([] { return !Live("AchievementsScreen"); }, 2.0));
    // Closing the popup must also clear the platform's shown state; the next steps reopen it and
    // check the opposite direction, where the platform closes first and the popup follows.
    EXPECT_FALSE(platform::GamesPlatform::IsAchievementsUIShown());
    ASSERT_TRUE(ClickObject("AchievementsButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("AchievementsCloseButton"); }, 2.0));
    platform::GamesPlatform::CloseAchievementsUI();
    ASSERT_TRUE(StepUntil([] { return !Live("AchievementsScreen"); }, 2.0)) << "closed by the platform, the popup goes";
    platform::GamesPlatform::SignOut();
    ASSERT_TRUE(ClickObject("AchievementsButton"));
    EXPECT_FALSE(platform::GamesPlatform::IsAchievementsUIShown());
    // Either dialog counts as being asked to sign in, so the check does not depend on which of the
    // two appears.
    ASSERT_TRUE(StepUntil([] { return Live("Messages/YouMustSignIn") || Live("Messages/ConnectThenTryAgain"); }, 2.0))
        << "asked to sign in";
    // The GUI entries and the message dialog are cleared separately, so the mode page opens over
    // nothing and the final count of 0 reflects its own closing.
    GuiManager::ClearGui();
    GuiManager::DestroyLastMessage();
    Step(2);

    // The mode page's back button closes the single-player screen as Escape does.
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return SinglePlayerGUI::ModeSelectionActive() && Shown("BackButton"); }, 5.0));
    ASSERT_TRUE(ClickObject("BackButton"));
    EXPECT_TRUE(StepUntil([] { return !SinglePlayerGUI::IsOpened(); }, 2.0));
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
}

} // namespace
