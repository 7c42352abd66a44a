// The owned-items refresh: store cars re-locked, then unlocked by what the list holds
// (ignoring case, never an invalid entry), garages, decal categories and liveries.
#include <string>
#include <vector>

#include "LockPanelFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "garage/Livery.h"
#include "garage/LiveryManager.h"
#include "profile/InAppProducts.h"

using namespace storetest;

namespace {

// Own() sets the receipts, the panel's refresh turns them into preferences, and the tests read
// those back together with the liveries' Purchased(). Where a garage is loaded, the receipts that
// matter are set before it.
class OwnedItemsTest : public LockPanelFixture {
protected:
    // A car without a stored state counts as locked, hence the default "true".
    static std::string Lock(const std::string& car) { return PlayerPrefsWrapper::GetString(car + "_locked_status", "true"); }
    // The count is checked straight after the call, so the event has to be raised within it, and
    // exactly once however many items change.
    void Refresh() {
        int raised = 0;
        auto token = ToggleUnlockButton::UnlocksRefreshed.Subscribe([&] { ++raised; });
        Panel().OnListOfProductsComepleted();
        EXPECT_EQ(raised, 1);
    }
};

TEST_F(OwnedItemsTest, TheListUnlocksCarsGaragesDecalsAndLiveriesTheSameEachTime) {
    PlayerPrefsWrapper::SetString("jqs_lunchbox_locked_status", "false");   // sold, not owned: locked again
    // The second argument is the entry's status. Here 1, 3 and kPending unlock, while 2 marks an
    // invalid entry: "nissan_soccer" and "car_free_style1" therefore leave their items locked.
    // "no_such_thing" matches no item and must not disturb the others.
    Own(InAppReciepts{{Entry("JQS_JetFire", InAppRecieptV1::kPending), Entry("furai_qatar", 1), Entry("jqs_decal_flags", 3),
                       Entry("JQS_DECAL_PATTERN", 1), Entry("jqs_jetfire_STYLE1", 1), Entry("car_free_style1", 2),
                       Entry("nissan_soccer", 2), Entry("no_such_thing", 1)}});
    LoadGarage();
    Show("jqs_jetfire");
    // A refresh locks the store's cars before it unlocks the owned ones. The second pass shows
    // that running it on its own results changes nothing.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Refresh();
        EXPECT_EQ(Lock("jqs_jetfire"), "false");
        EXPECT_EQ(Lock("jqs_lunchbox"), "true");
        EXPECT_EQ(Lock("car_free"), "false");   // not a store car: kept
        EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "jqs_jetfire_model");   // the selected car is now owned
        // The garage keys do not contain the product id. "furai_qatar" is the valid garage entry
        // in the list.
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("MainmenuAirplane_Unlocked"), 1);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("MainmenuSoccer_Unlocked"), 0);     // invalid entry
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("Corvanne_Garage_Unlocked"), 0);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_decal_flags"), 1);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_decal_pattern"), 0);           // decals compare exactly
        EXPECT_TRUE(LiveryManager::Instance->GetLiveryByUniqueId("jqs_jetfire_style1")->Purchased());
        EXPECT_FALSE(LiveryManager::Instance->GetLiveryByUniqueId("car_free_style1")->Purchased());
        EXPECT_FALSE(Shown(Panel().unlockBackground));
    }
}

TEST_F(OwnedItemsTest, WithoutAListEveryStoreCarStaysLockedAndTheGarageKeysAreZero) {
    // Everything starts as owned, so the checks show that a refresh takes back what no receipt
    // supports and does not just leave locked things locked.
    PlayerPrefsWrapper::SetString("jqs_jetfire_locked_status", "false");
    PlayerPrefsWrapper::SetInt("Corvanne_Garage_Unlocked", 1);
    PlayerPrefsWrapper::SetInt("jqs_jetfire_style1", 1);
    LoadGarage();
    Show("jqs_jetfire");
    Refresh();
    EXPECT_EQ(Lock("jqs_jetfire"), "true");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Corvanne_Garage_Unlocked"), 0);
    EXPECT_FALSE(LiveryManager::Instance->GetLiveryByUniqueId("jqs_jetfire_style1")->Purchased());
    // The panel follows within the same refresh: the selected car is for sale again without
    // another Show().
    EXPECT_TRUE(Shown(Panel().unlockBackground));
}

TEST_F(OwnedItemsTest, AGiftOfTheSelectedCarShowsTheGiftButtonOnlyUntilClaimed) {
    Own(InAppReciepts{{Entry("jqs_jetfire", InAppRecieptV1::kGift)}});
    LoadGarage();
    Show("car_free");
    Show("jqs_jetfire");
    // Show() may already have switched the button on. Hiding it by hand means that what is seen
    // afterwards was decided by the refresh.
    Panel().GiftButton->SetActive(false);
    Refresh();
    EXPECT_TRUE(Shown(Panel().GiftButton));
    // The flag that OnClaim() stores, written directly. The receipt remains a gift, so the flag
    // alone makes the difference.
    PlayerPrefsWrapper::SetInt("jqs_jetfire_Claim", 1);
    Panel().GiftButton->SetActive(false);
    Refresh();
    EXPECT_FALSE(Shown(Panel().GiftButton));
}

TEST_F(OwnedItemsTest, OutsideAGarageOnlyTheDecalsLiveriesAndBalancesAreApplied) {
    Own(InAppReciepts{{Entry("jqs_jetfire", 1), Entry("jqs_decal_flags", 1)}});
    StartStore();   // a scene that is not a garage
    auto* liveries = engine::GameObject::Create("Liveries")->AddComponent<LiveryManager>();
    Livery paid;
    paid.carId = "jqs_jetfire";
    paid.id = "style1";
    paid.upgradeLevel = 1;
    liveries->allLiveries = {paid};
    // Marked as owned although the receipts hold the car and not this livery. The refresh must
    // clear it even here, outside a garage.
    PlayerPrefsWrapper::SetInt("jqs_jetfire_style1", 1);
    const int syncs = server.Count(StorePath("get_consumable.jsp"));
    Panel().OnListOfProductsComepleted();
    EXPECT_GT(log.CountContaining("UnlockCarsAndroid returning... bcz scene is : StoreScene"), 0u);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_decal_flags"), 1);
    EXPECT_FALSE(liveries->allLiveries[0].Purchased());
    // The balance request shows that the refresh went on after the cars were skipped. Waiting for
    // the store to be idle also leaves no request open when the test ends.
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) > syncs && !Store().inProgress; }));
}

// A bought car arrives through the refresh the purchase starts.
TEST_F(OwnedItemsTest, APurchaseRefreshesTheOwnedItemsAndUnlocksTheCar) {
    LoadGarage();
    Show("jqs_jetfire");
    // The list gains the car after it was shown as locked, so the unlock can only come from the
    // list fetched because of the purchase.
    server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Error":"","Products":[{"ProductID":"jqs_jetfire","Message":"","Status":1}]})"));
    const int syncs = server.Count(StorePath("get_consumable.jsp"));
    Panel().OnBuyFromVM("coins");
    // The balance sync ends the chain of purchase, list and sync. Once it has been counted and the
    // store is idle, the unlocks have been applied.
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) > syncs && !Store().inProgress; }));
    EXPECT_EQ(Lock("jqs_jetfire"), "false");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "jqs_jetfire_model");
    // The refresh that follows must not replace the purchase message the player is looking at.
    EXPECT_NE(LastMessageName().find("Purchase"), std::string::npos) << LastMessageName();
}

// An unreadable device copy does not keep bought cars locked: the server's list replaces it.
TEST_F(OwnedItemsTest, AnUnreadableDeviceListIsRepairedByTheServersList) {
    // Written to the user's own profile before the garage loads, so the broken text is what the
    // store finds there.
    PlayerPrefsWrapper::SetStringToProfile(userId, InAppRecieptManager::RecieptsKey(userId), "{not json");
    LoadGarage();
    Show("jqs_jetfire");
    server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Error":"","Products":[{"ProductID":"jqs_jetfire","Message":"","Status":1}]})"));
    const int syncs = server.Count(StorePath("get_consumable.jsp"));
    Panel().GetCarsFromServer();
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) > syncs && !Store().inProgress; }));
    EXPECT_EQ(Lock("jqs_jetfire"), "false");
    // Reading the device copy back shows that the broken text itself was replaced. The last check
    // covers the store's list in memory.
    const auto stored = InAppRecieptsText::ReadReciepts(
        PlayerPrefsWrapper::GetStringFromProfile(userId, InAppRecieptManager::RecieptsKey(userId), ""));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Reciepts.size(), 1u);
    EXPECT_EQ(stored->Reciepts[0]->ProductID, "jqs_jetfire");
    EXPECT_TRUE(Store().GetPurchasedItemByKey("jqs_jetfire"));
}

} // namespace
