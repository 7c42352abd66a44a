/*
 * Checks the short-lived notices that GuiManager puts up: progress banners, text banners and
 * in-game achievements, along with the label they are anchored to. Showing a notice removes the
 * earlier one of its kind at the end of the frame, so tests hold an engine::Ref, which turns false
 * on destruction, and run a frame before looking. Text banners and achievements have separate
 * slots and separate parents, both found by climbing from the manager's message label. The timer
 * tests step game time by hand to either side of the limit.
 */
#include "content/DialogTemplates.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

namespace {

class Banners : public GuiManagerFixture {
protected:
    // Climbs from the manager's message label: one level up is the parent of text banners, two
    // that of achievements, and three holds the camera. It needs a live manager and at least that
    // many ancestors, since nothing is checked on the way.
    static engine::Transform* Anchor(int levelsUp) {
        engine::Transform* t = GuiManager::instance()->message->transform();
        for (int i = 0; i < levelsUp; ++i) t = t->parent();
        return t;
    }
};

TEST_F(Banners, ConnectingGoesByItselfAndAPleaseWaitTakesTheSlotAtOnce) {
    engine::Ref<engine::GameObject> connecting(GuiManager::ShowConnecting(10.0f));
    // 9.9 seconds is just inside the 10 second life and the further 0.2 passes it, so the banner
    // is seen on both sides of its limit.
    RunGameSeconds(9.9);
    EXPECT_TRUE(connecting);
    RunGameSeconds(0.2);
    EXPECT_FALSE(connecting);

    connecting = GuiManager::ShowConnecting(10.0f);
    // Only 3 of the 10 seconds have passed, so when the banner goes one frame later it was
    // replaced and did not run out.
    RunGameSeconds(3.0);
    engine::GameObject* wait = GuiManager::ShowPleaseWait();
    EXPECT_EQ(GuiManager::lastProgress.get(), wait);
    EXPECT_TRUE(connecting);     // goes at the end of the frame
    RunFrames(1);
    EXPECT_FALSE(connecting);
}

TEST_F(Banners, ANewBannerReplacesTheLastOne) {
    engine::Ref<engine::GameObject> first(GuiManager::ShowLabelMesasge("RoomIsFull"));
    GuiManager::ShowHighDelay();
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(CountNamed("Messages/HighDelay"), 1);
    EXPECT_EQ(GuiManager::lastLabel->name(), "Messages/HighDelay");
}

// The earlier banner goes even though the new name cannot be loaded: a failed call returns null
// and still clears the slot.
TEST_F(Banners, AMissingBannerIsLoggedAndThePreviousOneIsGone) {
    engine::Ref<engine::GameObject> first(GuiManager::ShowLabelMesasge("RoomIsFull"));
    EXPECT_EQ(GuiManager::ShowLabelMesasge("NoSuchBanner"), nullptr);
    EXPECT_TRUE(debugLog.Has("Can not load (Messages/NoSuchBanner)"));
    RunFrames(1);
    EXPECT_FALSE(first);
}

TEST_F(Banners, BannersAndAchievementsKeepApart) {
    engine::Ref<engine::GameObject> banner(GuiManager::ShowLabelMesasge("RoomIsFull"));
    engine::Ref<engine::GameObject> hatTrick(GuiManager::ShowInGameAchievement("HatTrick"));
    RunFrames(1);
    EXPECT_TRUE(banner);
    EXPECT_TRUE(hatTrick);

    // Now both slots are refilled. Each newcomer pushes out its own kind, so the two old objects
    // go and the two new ones stay.
    engine::Ref<engine::GameObject> goal(GuiManager::ShowInGameAchievement("LongGoal"));
    engine::Ref<engine::GameObject> next(GuiManager::ShowCustomLabelMesasge("Nice"));
    RunFrames(1);
    EXPECT_FALSE(hatTrick);
    EXPECT_FALSE(banner);
    EXPECT_TRUE(goal);
    EXPECT_TRUE(next);
    // A missing badge clears the achievement slot just as a missing banner clears its own, and the
    // text banner must survive that.
    EXPECT_EQ(GuiManager::ShowInGameAchievement("NoSuchBadge"), nullptr);
    RunFrames(1);
    EXPECT_FALSE(goal);
    EXPECT_TRUE(next);
}

TEST_F(Banners, BannersSitBesideTheAnchorLabelWithTheirTemplatePose) {
    // Position, scale and rotation all differ from the defaults, so a pose that is reset on
    // attaching would show up below.
    const engine::Vector3 position{12.0f, -30.0f, 0.0f};
    const engine::Vector3 scale{2.0f, 2.0f, 1.0f};
    const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, 0.0f, 15.0f);
    for (const char* name : {"Messages/Posed", "InGameAchievement/Posed"}) {
        // Captured by value, so the template carries its own pose and does not depend on the
        // locals of this test.
        engine::Resources::RegisterTemplate(name, [=] {
            auto* root = engine::GameObject::Create("Posed");
            root->transform()->SetLocalPosition(position);
            root->transform()->SetLocalRotation(rotation);
            root->transform()->SetLocalScale(scale);
            return root;
        });
    }
    engine::GameObject* banner = GuiManager::ShowLabelMesasge("Posed");
    engine::GameObject* badge = GuiManager::ShowInGameAchievement("Posed");
    // The banner becomes a sibling of the anchor label, while the badge hangs one level higher.
    // The pose is compared in local terms because the parents differ.
    EXPECT_EQ(banner->transform()->parent(), Anchor(1));
    EXPECT_EQ(badge->transform()->parent(), Anchor(2));
    for (engine::GameObject* g : {banner, badge}) {
        EXPECT_EQ(g->transform()->localPosition(), position);
        EXPECT_EQ(g->transform()->localScale(), scale);
        EXPECT_EQ(g->transform()->localRotation(), rotation);
    }
}

TEST_F(Banners, CustomBannerShowsItsTextInItsColour) {
    engine::GameObject* white = GuiManager::ShowCustomLabelMesasge("Saved");
    auto* label = white->GetComponent<engine::UILabel>();
    EXPECT_EQ(label->text(), "Saved");
    // No colour was passed, so this is the default: opaque white.
    EXPECT_EQ(label->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    engine::GameObject* red = GuiManager::ShowCustomLabelMesasge("Lost", engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(red->GetComponent<engine::UILabel>()->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(red->transform()->parent(), Anchor(1));
}

// A banner needs the manager for its parent and gives null without one. A badge is created all the
// same and is left without a parent.
TEST_F(Banners, WithoutAGuiManagerBannersAreNotShownAndBadgesStayAtTheRoot) {
    engine::DestroyImmediate(GuiManager::instance()->gameObject());
    EXPECT_EQ(GuiManager::ShowLabelMesasge("RoomIsFull"), nullptr);
    EXPECT_EQ(GuiManager::ShowCustomLabelMesasge("Saved"), nullptr);
    engine::GameObject* badge = GuiManager::ShowInGameAchievement("HatTrick");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->transform()->parent(), nullptr);
}

TEST_F(Banners, TheBannerTimerHidesTheAnchorLabelAndItsCamera) {
    UILabelDynamic* message = GuiManager::instance()->message.get();
    auto* camera = Anchor(3)->gameObject()->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // Camera, label component and text are switched on by hand, so finding them off at the end can
    // only be the timer's doing.
    camera->SetEnabled(true);
    message->SetEnabled(true);
    message->Label()->SetEnabled(true);
    // The check at 0.9 seconds falls before this limit and the one at 1.1 after it.
    GuiManager::instance()->messageTime = 1.0f;
    RunGameSeconds(0.9);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(message->enabled());
    RunGameSeconds(0.2);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(message->enabled());
    EXPECT_FALSE(message->Label()->enabled());
}

// The label has no ancestors at all, so the climb to a camera fails. The failure must be logged
// without keeping the label from being hidden.
TEST_F(Banners, AnAnchorLabelWithoutCameraIsLoggedAndStillHidden) {
    auto* labelGo = engine::GameObject::Create("loose label");
    labelGo->SetActive(false);
    labelGo->AddComponent<engine::UILabel>();
    auto* label = labelGo->AddComponent<UILabelDynamic>();
    auto* manager = engine::GameObject::Create("second manager");
    // Kept inactive until message is assigned, so the manager already has its label when it first
    // wakes.
    manager->SetActive(false);
    manager->AddComponent<GuiManager>()->message = label;
    labelGo->SetActive(true);
    manager->SetActive(true);
    RunGameSeconds(0.1);
    EXPECT_FALSE(label->enabled());
    EXPECT_TRUE(debugLog.Contains("no camera three levels above"));
}

TEST_F(Banners, TheSceneManagerEmptiesItsAnchorLabelOnItsFirstFrame) {
    UILabelDynamic* message = GuiManager::instance()->message.get();
    EXPECT_EQ(message->TextKey(), "");
    auto* labelGo = engine::GameObject::Create("label");
    labelGo->SetActive(false);
    auto* label = labelGo->AddComponent<UILabelDynamic>();
    label->SetTextKey("Welcome");
    auto* managerGo = engine::GameObject::Create("manager");
    managerGo->SetActive(false);
    managerGo->AddComponent<GuiManager>()->message = label;
    labelGo->SetActive(true);
    managerGo->SetActive(true);
    // Activation alone leaves the key in place; it is the first frame that empties it. A check
    // made without running a frame would therefore still read the old text.
    EXPECT_EQ(label->TextKey(), "Welcome");
    RunFrames(1);
    EXPECT_EQ(label->TextKey(), "");
}

// The page keeps the suffix the engine gives to copies, whereas banners are named after their
// template path. It also stays out of both the message slot and the tree, so the back key has no
// entry for it.
TEST_F(Banners, SoccerArenaPageKeepsTheEnginesName) {
    GuiManager::ShowYouDontHaveSoccerArena();
    EXPECT_EQ(CountNamed("SoccerArenaInfoPage(Clone)"), 1);
    EXPECT_FALSE(GuiManager::lastMsg);
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
}

TEST_F(Banners, EveryFixedBannerHasATemplate) {
    using Show = void (*)();
    // These take no arguments and so fit one function pointer type. A new fixed banner has to be
    // added here by hand to be covered.
    const Show shows[] = {GuiManager::ShowServerStarted, GuiManager::ShowDriftClubIsNotAvailableInOffline,
                          GuiManager::ShowFriendsAreNotAvailableInOffline, GuiManager::CannotFindRoom,
                          GuiManager::ShowTimeLimitExceeded, GuiManager::ShowGameIsOldVersion,
                          GuiManager::ShowUpdateToJoin, GuiManager::ShowRoomIsFull,
                          GuiManager::ShowLessThanTwoMinutesLeft, GuiManager::ShowProblemInConnectingServer,
                          GuiManager::ShowFailedToJoinRoom, GuiManager::ShowWaitingOtherPlayers,
                          GuiManager::ShowHighDelay, GuiManager::ShowRestartGameToApplyChanges};
    for (Show show : shows) {
        show();
        EXPECT_TRUE(GuiManager::lastLabel);
    }
    // Takes a text and therefore cannot join the table. The name checked next does not depend on
    // that text.
    GuiManager::ShowDriftOnlineIsNotAvailableForOffline("debug text");
    EXPECT_EQ(GuiManager::lastLabel->name(), "Messages/DriftOnlineIsNotAvailableForOffline");
    // Read once after the last call, so it covers the table and the separate banner together.
    EXPECT_EQ(debugLog.Errors(), 0);
}

} // namespace
