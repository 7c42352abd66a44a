// The daily reward slots, the daily experience overlay, the monthly return meter, the
// return-reward icons and page.
#include <string>
#include <vector>

#include "LockPanelFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/CarButton1.h"
#include "platform/GamesPlatform.h"
#include "profile/DailyReward.h"
#include "profile/DailyXPReward.h"
#include "profile/ReturnRewardPages.h"
#include "profile/RewardMeter.h"
#include "profile/RewardsChecker.h"
#include "race_view/hud/progressBarGUI.h"
#include "startup/ScoreConfig.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

// The garage is loaded against a loopback server with canned replies for the daily experience and
// the daily rewards. Some tests hand a widget its values directly, as with SetDay, Apply and
// Refresh. Others let the widget ask the server and wait in game time for the result. The log
// capture serves the outcomes that are reported only as a message.
class DailyReturnRewardsTest : public storetest::LockPanelFixture {
protected:
    void SetUp() override {
        LockPanelFixture::SetUp();
        server.On(ServerPath("get_daily_xp.jsp"),
                  LoopbackReply::Ok(R"({"RewardDays":12,"ConsecutiveDays":3,"RewardXP":50,"TotalXP":80,"Text":"xp_key","Image":"earn_nos","Error":""})"));
        server.On(StorePath("get_daily_rewards.jsp"), LoopbackReply::Ok(R"({"Rewards":["HVN_jqs_jetfire","nos_99"],"Error":""})"));
        // Loaded last, so a request made while the garage starts already finds its reply.
        LoadGarage();
    }
    // An overlay as the garage has it: a camera child and a label.
    DailyXPReward& Overlay() {
        auto* root = engine::GameObject::Create("DailyXP");
        // Built inactive and switched on at the end, so that the overlay starts with its children
        // and Label in place. The camera object is not assigned here: the overlay finds that child
        // itself.
        root->SetActive(false);
        auto* camera = engine::GameObject::Create("Camera");
        camera->transform()->SetParent(root->transform(), false);
        auto* background = engine::GameObject::Create("background");
        background->transform()->SetParent(root->transform(), false);
        background->AddComponent<UITextureDynamic>();
        auto* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(root->transform(), false);
        auto* overlay = root->AddComponent<DailyXPReward>();
        overlay->Label = label->AddComponent<UILabelDynamic>();
        root->SetActive(true);
        return *overlay;
    }
    profiletest::LogCapture log;
};

TEST_F(DailyReturnRewardsTest, TheDayGivenIsLitEarlierDaysTickedAndSlotsShowTheTablesCoins) {
    // Changed before the reward is shown, because the slots take their prices from the table when
    // they start. Day 3 is slot 2.
    ScoreConfig::daily_3_coins = 45;
    DailyReward* reward = GuiManager::ShowDailyReward(1);
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->Dayes.size(), 5u);
    Frames(1);
    EXPECT_EQ(reward->Dayes[2].price->text(), "45");
    EXPECT_EQ(reward->Dayes[0].price->text(), std::to_string(ScoreConfig::daily_1_coins));
    struct Case {
        int day, given;
    };
    // Days count from 1 and slots from 0, with the day held within 1 to 5: day 0 lights slot 0 and
    // day 9 lights slot 4.
    for (const Case c : {Case{1, 0}, Case{5, 4}, Case{0, 0}, Case{9, 4}, Case{3, 2}}) {
        reward->SetDay(c.day);
        for (int i = 0; i < 5; ++i) {
            // Only the given slot is without its dark cover, so ticked earlier days are dark as
            // well. For day 3, slot 2 is lit, slots 0 and 1 are ticked, and slots 3 and 4 are just
            // dark.
            EXPECT_EQ(reward->Dayes[static_cast<std::size_t>(i)].dark->activeSelf(), i != c.given) << c.day << " slot " << i;
            EXPECT_EQ(reward->Dayes[static_cast<std::size_t>(i)].tick->activeSelf(), i < c.given) << c.day << " slot " << i;
        }
    }
    // The loop ended on day 3, so slot 0 was dark before this call.
    reward->setDay1();
    EXPECT_FALSE(reward->Dayes[0].dark->activeSelf()) << "setDay1 is SetDay(0)";
    // The table is static and outlives the test, so the price is set back by hand.
    ScoreConfig::daily_3_coins = 40;
}

TEST_F(DailyReturnRewardsTest, TheOverlayStoresTheCountersAndShowsOnlyForExperience) {
    struct Case {
        int xp;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{50, true}}) {
        // Zeroed for each case, so the 7 read later must come from this Apply.
        PlayerPrefsWrapper::SetInt("RewardDays", 0);
        DailyXPReward& overlay = Overlay();
        EXPECT_FALSE(overlay.CameraObj->activeSelf()) << "hidden until a reply";
        DailyXpReply reply;
        reply.RewardDays = 7;
        reply.ConsecutiveDays = 2;
        reply.RewardXP = c.xp;
        reply.Text = "xp_key";
        overlay.Apply(reply);
        Frames(2);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("RewardDays", 0), 7);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsecutiveDays", 0), 2);
        // With 0 experience the counters are still stored, but the overlay stays hidden.
        EXPECT_EQ(overlay.CameraObj->activeSelf(), c.shown) << c.xp;
        if (c.shown) {
            // The label receives the reply's text as a key, not as finished wording.
            EXPECT_EQ(overlay.Label->TextKey(), "xp_key");
            overlay.Close();
            EXPECT_FALSE(overlay.CameraObj->activeSelf());
        }
        // Removed at once so that the next case starts with a single overlay.
        engine::DestroyImmediate(overlay.gameObject());
    }
}

TEST_F(DailyReturnRewardsTest, TheOverlayAsksOnlyASignedInPlayerAndGivesUpAfterItsTimeLimit) {
    platform::GamesPlatform::SignOut();
    Overlay();
    // Two seconds pass to give a request time to go out; signed out, none does.
    RunFor(2.0);
    EXPECT_EQ(server.Count(ServerPath("get_daily_xp.jsp")), 0);

    platform::GamesPlatform::SignInNow();
    DailyXPReward& asked = Overlay();
    ASSERT_TRUE(Until([&] { return asked.CameraObj->activeSelf(); }));
    EXPECT_EQ(server.RequestsTo(ServerPath("get_daily_xp.jsp")).front().HasField("version"), false);
    // The 12 comes from the fixture's canned reply, so the whole path from request to stored
    // counter has run.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("RewardDays", 0), 12);

    PlayerPrefsWrapper::SetInt("RewardDays", 0);
    // The reply is held under a name until server.Open releases it. Its 50 experience would be
    // enough to show the overlay, so a hidden camera at the end means the reply was not used.
    server.On(ServerPath("get_daily_xp.jsp"), LoopbackReply::Ok(R"({"RewardXP":50})").HeldBy("slow"));
    DailyXPReward& slow = Overlay();
    Frames(140);   // 7 s of game time, not waiting on the held reply
    EXPECT_GT(log.CountContaining("time limit"), 0u);
    EXPECT_FALSE(slow.CameraObj->activeSelf());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("RewardDays", 0), 0);
    server.Open("slow");
    RunFor(1.0);
    EXPECT_FALSE(slow.CameraObj->activeSelf()) << "a reply after the limit is not read";
}

TEST_F(DailyReturnRewardsTest, TheMeterShowsDaysOutOfThirtyAndHandsTheBarItsShare) {
    struct Case {
        int days, progress;
        const char* text;
    };
    // The share is days * 100 / 30 with the fraction dropped: 1 day gives 3 and 15 days give 50.
    // Beyond 30 days neither text nor value is capped, so 45 days give "45/30" and 150.
    for (const Case c : {Case{1, 3, "1/30"}, Case{15, 50, "15/30"}, Case{30, 100, "30/30"}, Case{45, 150, "45/30"}}) {
        PlayerPrefsWrapper::SetInt("RewardDays", c.days);
        auto* go = engine::GameObject::Create("Meter");
        go->SetActive(false);
        auto* meter = go->AddComponent<RewardMeter>();
        meter->pbLabel_MonthlyReturn = go->AddComponent<UILabelDynamic>();
        meter->pbGui_MonthlyReturn = go->AddComponent<progressBarGUI>();
        go->SetActive(true);
        Frames(1);
        meter->Refresh();   // the bar clamps only its drawing, on its next frame
        EXPECT_EQ(meter->pbLabel_MonthlyReturn->TextKey(), c.text);
        EXPECT_EQ(meter->pbGui_MonthlyReturn->progress, c.progress) << c.days;
        // The static instance follows the meter just built; destroying the object at the end of
        // the round makes way for the next one.
        EXPECT_EQ(RewardMeter::instance.get(), meter);
        engine::DestroyImmediate(go);
    }
    EXPECT_EQ(RewardMeter::ProgressOf(1, 30), 3);
}

TEST_F(DailyReturnRewardsTest, ReturnIconsDrawCarsFromTheLargeAtlasAndTheNosAndSmokePictures) {
    auto* go = engine::GameObject::Create("icon");
    auto* button = go->AddComponent<CarButton1>();
    button->icon = go->AddComponent<UITextureDynamic>();
    // The grid is where the button looks up a car id, so it must be set before SetCar.
    button->grid = &Grid();
    button->SetCar("JQS_LUNCHBOX");
    EXPECT_EQ(button->icon->file, CarButton1::kAtlas);
    // Four entries, one for each corner of the car's rectangle in the atlas.
    ASSERT_EQ(button->icon->uv.size(), 4u);
    EXPECT_FLOAT_EQ(button->icon->TextureColor().a, 0.4f) << "a locked car is greyed";
    // NOS and smoke rewards are not cars in the grid: their ids select a picture of their own in
    // place of the atlas.
    button->SetCar("nos_99");
    EXPECT_EQ(button->icon->file, "NOS_Win");
    button->SetCar("smoke_99");
    EXPECT_EQ(button->icon->file, "Wheel_Win");
    button->SetCar("no_such_car");
    // The smoke picture from the call before is still there; the failed lookup shows only in the
    // log.
    EXPECT_EQ(button->icon->file, "Wheel_Win") << "an unknown id leaves the icon";
    EXPECT_GT(log.CountContaining("car no_such_car not found "), 0u);
}

TEST_F(DailyReturnRewardsTest, TheReturnPageShowsTheProductsWithoutTheSiblingPrefixCentred) {
    auto* checker = engine::GameObject::Create("RewardsChecker")->AddComponent<RewardsChecker>();
    // The page is given no grid of its own; it is set on the checker, which must exist before the
    // page is switched on.
    checker->carsGrid = &Grid();
    auto* root = engine::GameObject::Create("ProfileCarsGui");
    root->SetActive(false);
    auto* page = root->AddComponent<GetMonthlyReturnCars>();
    // Three cells at x 0, 100 and 200, one more than the reply has products, so the test covers
    // both hiding a spare cell and centring the rest.
    for (int i = 0; i < 3; ++i) {
        auto* cell = engine::GameObject::Create("cell");
        cell->transform()->SetParent(root->transform(), false);
        cell->transform()->SetLocalPosition({100.0f * static_cast<float>(i), 0, 0});
        auto* icon = cell->AddComponent<CarButton1>();
        icon->icon = cell->AddComponent<UITextureDynamic>();
        page->cars.emplace_back(icon);
    }
    root->SetActive(true);
    // The second cell becoming active is the sign that the reply has been applied.
    ASSERT_TRUE(Until([&] { return page->cars[1]->gameObject()->activeSelf(); }));
    // The reply says HVN_jqs_jetfire; the prefix is removed before the id is used.
    EXPECT_EQ(page->cars[0]->CarId, "jqs_jetfire");
    EXPECT_EQ(page->cars[1]->icon->file, "NOS_Win");
    EXPECT_FALSE(page->cars[2]->gameObject()->activeSelf());
    // Three cells centre on x 100. The two shown are 100 apart, so they move right by half a cell,
    // to 50 and 150, to keep that centre.
    EXPECT_FLOAT_EQ(page->cars[0]->transform()->localPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(page->cars[1]->transform()->localPosition().x, 150.0f);
    const auto request = server.RequestsTo(StorePath("get_daily_rewards.jsp")).front();
    // The names are compared as a list, so an added, missing or reordered field fails the test.
    EXPECT_EQ(FieldNames(request), (std::vector<std::string>{"userID", "accessToken", "bundleVersion", "bundleVersionCode", "bundle"}));
}

} // namespace
