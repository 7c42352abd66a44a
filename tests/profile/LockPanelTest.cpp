// The lock panel: prices by the selected car and livery, refusals that post nothing, the
// product ids of car, car-with-livery and livery purchases, gifts, and the click switch.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "LockPanelFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"

using namespace storetest;

namespace {

// Ownership lives in stored preferences: the string "<car>_locked_status" for a car, the integer
// "<car>_<livery>" for a livery, and "<car>_livery" for the livery chosen. The tests write these
// keys, let the panel redraw through Show() or ShowLock(), and then read its widgets or the
// requests that reached the test server.
class LockPanelTest : public LockPanelFixture {};

TEST_F(LockPanelTest, PricesFollowTheCarAndItsLivery) {
    LoadGarage();
    Show("jqs_jetfire");   // locked, basic livery: the car, in coins and gems (case ignored)
    EXPECT_TRUE(Shown(Panel().unlockBackground));
    EXPECT_TRUE(Shown(Panel().coinButton));
    EXPECT_TRUE(Shown(Panel().gemButton));
    EXPECT_EQ(Value(Panel().coinButton), "400");
    EXPECT_EQ(Value(Panel().gemButton), "40");
    EXPECT_TRUE(Caption("buy"));

    // Writing the preference does not redraw the panel, so ShowLock() is called to price the new
    // choice. The car with its livery has a price of its own: 600 coins, not the 400 of the car
    // plus the 150 that the livery costs alone further down.
    PlayerPrefsWrapper::SetString("jqs_jetfire_livery", "style1");   // the car with that livery
    Panel().ShowLock(true);
    EXPECT_EQ(Value(Panel().coinButton), "600");

    Show("jqs_lunchbox");   // a car priced in coins only is not offered: no empty box
    EXPECT_FALSE(Shown(Panel().unlockBackground));
    EXPECT_FALSE(Shown(Panel().coinButton));
    EXPECT_FALSE(Shown(Panel().gemButton));

    Show("car_free");       // owned, basic livery: nothing to buy
    EXPECT_FALSE(Shown(Panel().unlockBackground));

    // The lock state is text, "false" meaning owned. The style1 choice from above is still stored,
    // so the next Show() meets an owned car with an unowned livery.
    PlayerPrefsWrapper::SetString("jqs_jetfire_locked_status", "false");
    Show("jqs_jetfire");    // owned car, livery not owned: an upgrade, for coins alone too
    EXPECT_TRUE(Shown(Panel().unlockBackground));
    EXPECT_TRUE(Caption("upgrade"));
    EXPECT_FALSE(Caption("buy"));
    EXPECT_TRUE(Shown(Panel().coinButton));
    EXPECT_EQ(Value(Panel().coinButton), "150");
    EXPECT_FALSE(Shown(Panel().gemButton));
    PlayerPrefsWrapper::SetInt("jqs_jetfire_style1", 1);
    Panel().ShowLock(true);   // owned livery on an owned car: unlocked whatever was passed
    EXPECT_FALSE(Shown(Panel().unlockBackground));
}

TEST_F(LockPanelTest, ALockedRewardCarShowsItsHintAndNoPanel) {
    LoadGarage();
    Show("reward_car");
    // The hint and the purchase box exclude each other here: rewardButton is on while
    // unlockBackground, which the cars for sale use, stays off.
    EXPECT_TRUE(Shown(Panel().rewardButton));
    EXPECT_FALSE(Shown(Panel().watchCarAds));
    EXPECT_FALSE(Shown(Panel().unlockBackground));
}

TEST_F(LockPanelTest, EachRefusalPostsNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // An empty text makes no claim about the log. The offline and signed-out cases therefore
        // check just that no post was sent.
        const char* shown;   // a log or banner text
    };
    const Case cases[] = {
        {"offline", [] { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }, ""},
        {"not signed in", [] { platform::GamesPlatform::ResetForTests(); }, ""},
        {"livery named by nothing", [] { PlayerPrefsWrapper::SetString("jqs_jetfire_livery", "gone"); }, "No livery found for car : jqs_jetfire"},
        {"no livery manager", [] { engine::DestroyImmediate(LiveryManager::Instance->gameObject()); }, "LiveryManager not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGarage();
        Show("jqs_jetfire");
        // The condition is broken after the car is shown, so the refusal has to come from
        // OnBuyFromVM() itself and not from a panel that was never set up.
        c.arrange();
        Panel().OnBuyFromVM("coins");
        // Running on for a while gives a request that was started by mistake time to reach the
        // server. Without it the count of 0 would prove little.
        RunFor(0.5);
        EXPECT_EQ(server.Count(StorePath("buy_with_vm.jsp")), 0);
        if (*c.shown) {
            EXPECT_GT(log.CountContaining(c.shown), 0u);
        }
        // Connection, sign-in and preferences live outside the scene, so loading the garage again
        // does not restore them. They are put back here or the next case would be refused for the
        // previous case's reason.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::GamesPlatform::SignInNow();
        PlayerPrefsWrapper::DeleteKey("jqs_jetfire_livery");
    }
}

TEST_F(LockPanelTest, PurchasesPostTheCarTheComboOrTheLiveryWithWhatTheyUnlock) {
    struct Case {
        const char* name;
        bool carOwned;
        const char* livery;
        const char* money;
        const char* productId;
        // The ids sent as a JSON array in "products". A combo lists its two parts, the car and the
        // livery, and not the combo id itself.
        std::vector<std::string> unlocks;
    };
    const Case cases[] = {
        {"car", false, "basic", "coins", "jqs_jetfire", {"jqs_jetfire"}},
        {"car with livery", false, "style1", "gems", "jqs_jetfire_combo_style1", {"jqs_jetfire", "jqs_jetfire_style1"}},
        {"livery", true, "style1", "coins", "jqs_jetfire_style1", {"jqs_jetfire_style1"}},
    };
    LoadGarage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both states are written for each case, because the refresh after the previous purchase
        // may have changed the lock.
        PlayerPrefsWrapper::SetString("jqs_jetfire_locked_status", c.carOwned ? "false" : "true");
        PlayerPrefsWrapper::SetString("jqs_jetfire_livery", c.livery);
        Show("jqs_jetfire");
        // The server's counts run on through the whole test, so each case compares with the count
        // from before its own purchase.
        const int before = server.Count(StorePath("buy_with_vm.jsp"));
        const int syncs = server.Count(StorePath("get_consumable.jsp"));
        Panel().OnBuyFromVM(c.money);
        // The wait also asks for the store to be idle, so the reply has been handled and not just
        // the request sent. A timeout says nothing about its cause, so the whole log is printed on
        // failure.
        ASSERT_TRUE(Until([&] { return server.Count(StorePath("buy_with_vm.jsp")) > before && !Store().inProgress; }))
            << [&] { std::string all; for (const auto& e : log.Entries()) all += e.message + "\n"; return all; }();
        const auto post = server.RequestsTo(StorePath("buy_with_vm.jsp")).back();
        EXPECT_EQ(post.Field("productID"), c.productId);
        EXPECT_EQ(post.Field("vmType"), c.money);
        EXPECT_EQ(nlohmann::json::parse(post.Field("products")).get<std::vector<std::string>>(), c.unlocks);
        // The refresh and the balance sync follow the purchase.
        ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) > syncs && !Store().inProgress; }));
        GuiManager::ClearGui();
    }
}

TEST_F(LockPanelTest, AGiftedCarShowsTheGiftButtonUntilClaimedOnce) {
    // The receipts are in place before the garage loads. The third argument of Entry() is the
    // message the panel shows with the gift.
    Own(InAppReciepts{{Entry("jqs_jetfire", InAppRecieptV1::kGift, "From a friend")}});
    LoadGarage();
    Show("jqs_jetfire");
    RunFor(0.1);
    EXPECT_TRUE(Shown(Panel().GiftButton));
    EXPECT_EQ(Panel().messageLabel->text(), "From a friend");
    Panel().OnClaim();
    EXPECT_FALSE(Shown(Panel().GiftButton));
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_jetfire_Claim"), 1);
    GuiManager::ClearGui();
    // Going to another car and back makes the panel judge the gift afresh. The receipt still says
    // gift, so it is the stored claim flag that keeps the button away.
    Show("car_free");
    Show("jqs_jetfire");
    RunFor(0.1);
    EXPECT_FALSE(Shown(Panel().GiftButton));
}

// A second switch-off before the switch-on keeps the states from before the first.
TEST_F(LockPanelTest, DisablingClicksTwiceStillGivesEveryCameraItsStateBack) {
    LoadGarage();
    auto camera = [](const std::string& name, bool on) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Camera>();
        auto* ui = go->AddComponent<engine::UICamera>();
        ui->SetEnabled(on);
        return ui;
    };
    auto* shown = camera("Interface", true);
    // A camera that was off to begin with catches a restore that simply switches everything on.
    auto* off = camera("Spare", false);
    Panel().disableClicks();
    // By now "Interface" is already off. If this call saved the states again, it would record
    // false for it and enableClicks() would leave the camera dead.
    Panel().disableClicks();
    EXPECT_FALSE(shown->enabled());
    Panel().enableClicks();
    EXPECT_TRUE(shown->enabled());
    EXPECT_FALSE(off->enabled());
    // The saved states are static. They must be emptied on restore, or the next switch-off would
    // take them for states still waiting to be given back.
    EXPECT_TRUE(ToggleUnlockButton::allCamerasStates.empty());
}

TEST_F(LockPanelTest, SmokeAndEffectSumsSaturateAtTheThirtyTwoBitRange) {
    LoadGarage();
    struct Case { const char* key; int stored, added, expected; };
    // INT_MAX + 1 overflows an int, which is undefined in C++, so the sum has to be clamped: it
    // stays at INT_MAX, and -1 + INT_MIN stays at INT_MIN. Ordinary sums are exact: 10 + -4 gives
    // 6.
    for (const Case c : {Case{"SMOKE", INT_MAX, 1, INT_MAX}, Case{"EFFECT", INT_MAX, 1, INT_MAX},
                         Case{"SMOKE", -1, INT_MIN, INT_MIN}, Case{"EFFECT", INT_MIN, -1, INT_MIN},
                         Case{"SMOKE", 10, -4, 6}, Case{"EFFECT", 3, 4, 7}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) + " + " + std::to_string(c.added));
        PlayerPrefsWrapper::SetInt(c.key, c.stored);
        if (std::string(c.key) == "SMOKE") Panel().AddSmoke(c.added);
        else Panel().AddEffect(c.added);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt(c.key, 0), c.expected);
    }
}

} // namespace
