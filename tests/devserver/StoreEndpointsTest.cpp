// The game's store client against the stand-in's store endpoints.
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

#include "StandInStart.h"
#include "HttpPost.h"

#include "engine/AtomicFile.h"
#include "profile/StoreFixture.h"
#include "tools/devserver/DevServer.h"

namespace {

class StoreEndpointsTest : public storetest::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        stand = StartStandInAt(InData("devserver"), InData("servers.json"));
        ASSERT_TRUE(stand);
    }
    void TearDown() override {
        stand->Stop();
        StoreFixture::TearDown();
    }
    // A purchase; the error, "" on success, once the refresh and its balance sync are done.
    std::string Buy(const std::string& id, bool gems, const std::string& products = "") {
        // "" means success, so a different text has to stand for "no answer yet".
        std::string outcome = "<none>";
        int syncs = 0;
        // Subscribed before the purchase begins, so a sync that finishes early is still counted.
        auto token = InAppRecieptManager::OnGetConsumableDone.Subscribe([&] { ++syncs; });
        auto ok = [&] { outcome = ""; };
        auto fail = [&](const std::string& e) { outcome = e; };
        if (gems) Store().BuyFromGems(id, products, ok, fail);
        else Store().BuyFromCoins(id, products, ok, fail);
        EXPECT_TRUE(Until([&] { return outcome != "<none>"; }));
        // Only a purchase that went through is waited on for a sync; after a refusal the wait
        // could run out for nothing.
        if (outcome.empty()) {
            EXPECT_TRUE(Until([&] { return syncs > 0; }));
        }
        Frames(2);
        return outcome;
    }
    // Runs one balance sync and waits for its end. As in Buy, the subscription comes before the
    // call.
    void Sync() {
        int syncs = 0;
        auto token = InAppRecieptManager::OnGetConsumableDone.Subscribe([&] { ++syncs; });
        InAppRecieptManager::GetConsumable();
        ASSERT_TRUE(Until([&] { return syncs > 0; }));
    }
    // Straight to the stand-in: the player's owned ids and coins as the server holds them.
    std::set<std::string> OwnedOnServer(const std::string& user) {
        const auto reply = HttpPost(stand->port(), "/BrimhaltIAP/GetListOfCars",
                                    FormEncode({{"userID", user}, {"accessToken", "t"}, {"bundle", "b"}, {"platform", "a"}, {"version", "3"}}));
        std::set<std::string> ids;
        // Parsing with exceptions off turns a missing or broken reply into a value that is not an
        // object, so the result is then an empty set. A test that expects no items could not tell
        // the two apart.
        const auto doc = nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
        if (doc.is_object() && doc["Products"].is_array())
            for (const auto& p : doc["Products"]) ids.insert(p.value("ProductID", ""));
        return ids;
    }
    int CoinsOnServer(const std::string& user) {
        // The sync endpoint doubles as a balance query: with every consumed amount at 0 it takes
        // nothing off. The result is -1 when there is no readable reply or no "Coins" in it.
        const auto reply = HttpPost(stand->port(), "/BrimhaltIAP/get_consumable.jsp",
                                    FormEncode({{"userID", user}, {"accessToken", "t"}, {"consumedCoins", "0"}, {"consumedGems", "0"},
                                                {"consumedNos", "0"}, {"consumedSmoke", "0"}, {"version", "7"}, {"bundle", "b"}}));
        const auto doc = nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
        return doc.is_object() ? doc.value("Coins", -1) : -1;
    }
    std::unique_ptr<devserver::DevServer> stand;
};

// The player starts with 500 coins and 50 gems. The gem purchase must leave the coins alone, and
// each later step works on the balance the one before it left.
TEST_F(StoreEndpointsTest, PurchasesChargeTheBalanceAddTheItemAndTheSyncTakesOffWhatWasSpent) {
    StartStore();
    const VMPrice* wheel = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, "jqs_wheel_7");
    ASSERT_NE(wheel, nullptr);
    // With a price of 0 the balance check below would pass even if nothing were charged.
    ASSERT_GT(wheel->gems, 0);
    EXPECT_EQ(Buy("jqs_wheel_7", true), "");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("jqs_wheel_7"), 1);
    EXPECT_TRUE(Store().GetPurchasedItemByKey("jqs_wheel_7"));
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Gems"), 50 - wheel->gems);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), 500);

    // Coins spent in the game are counted locally until a sync reports them: 500 less 150 gives
    // 350, and the counter goes back to 0 so the same 150 is not taken off twice.
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 150);
    Sync();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), 350);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedCoins"), 0);

    const VMPrice* flags = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, "jqs_decal_flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(Buy("jqs_decal_flags", false), "");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), 350 - flags->coins);
    // The coins left after the flags do not cover the stripes. The lunchbox then fails in two
    // ways: too few gems for its gem price, and no coin price at all.
    EXPECT_EQ(Buy("jqs_decal_stripes", false), "not enough credit");
    EXPECT_NE(LastMessageName().find("Short of Credits"), std::string::npos);
    EXPECT_EQ(Buy("jqs_lunchbox", true), "not enough gold");
    EXPECT_EQ(Buy("jqs_lunchbox", false), "product is not sold for coins");
    // The access token must not turn up in any log line written during these purchases.
    EXPECT_EQ(log.CountContaining(kToken), 0u);
}

} // namespace

namespace {

// The garage's prices: a store car in both moneys, a livery in coins only, the car with a
// livery in both, NOS packs in coins; a car bought with a livery owns both.
TEST_F(StoreEndpointsTest, TheGaragePricesAreServedAndAComboOwnsTheCarAndItsLivery) {
    StartStore();
    struct Case {
        const char* id;
        bool coins, gems;
    };
    // A money the item is not sold for shows as a price of 0, so each row only says which of the
    // two prices must be above 0.
    for (const Case c : {Case{"jqs_jetfire", true, true}, Case{"jqs_jetfire_style1", true, false},
                         Case{"jqs_jetfire_combo_style1", true, true}, Case{"jqs_nos_25", true, false},
                         Case{"jqs_nos_500", true, false}}) {
        SCOPED_TRACE(c.id);
        const VMPrice* price = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, c.id);
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->coins > 0, c.coins);
        EXPECT_EQ(price->gems > 0, c.gems);
    }
    const VMPrice* car = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, "jqs_jetfire");
    const VMPrice* livery = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, "jqs_speedback_style1");
    const VMPrice* nos = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, "jqs_nos_25");
    EXPECT_LE(car->coins + livery->coins + nos->coins, 500);   // a new purse buys one of each

    std::string outcome = "<none>";
    // Called directly and not through Buy, because this test waits for the livery to appear among
    // the purchased items and not for a balance sync.
    Store().BuyFromGems("jqs_jetfire_combo_style1", R"(["jqs_jetfire","jqs_jetfire_style1"])", [&] { outcome = ""; },
                        [&](const std::string& e) { outcome = e; });
    ASSERT_TRUE(Until([&] { return outcome != "<none>"; }));
    EXPECT_EQ(outcome, "");
    // Also waits until the store is idle, so the purchase below does not start while this one is
    // in progress.
    ASSERT_TRUE(Until([&] { return Store().GetPurchasedItemByKey("jqs_jetfire_style1") != nullptr && !Store().inProgress; }));
    EXPECT_TRUE(Store().GetPurchasedItemByKey("jqs_jetfire"));
    Frames(2);
    // An id without any price gets the same refusal as an item sold only for gems.
    EXPECT_EQ(Buy("jqs_not_priced", false), "product is not sold for coins");
}

// The stand-in grants what was paid for and what its price bundles with it, once.
TEST_F(StoreEndpointsTest, AnOwnedItemOrAListNamingOthersIsRefusedAndChargesNothing) {
    StartStore();
    const std::string forged = R"(["jqs_jetfire","jqs_speedback","jqs_reaper","jqs_decal_flags"])";
    struct Case { const char* id; std::string products; const char* error; int coins; };
    // The rows run in order for one player, and coins is the balance after each: the car takes 500
    // to 250, the four refusals leave it there, and the plain NOS pack costs 40, leaving 210. The
    // "JQS_JetFire" row shows that ownership ignores letter case.
    for (const Case& c : {Case{"jqs_jetfire", R"(["jqs_jetfire"])", "", 250},
                          Case{"jqs_jetfire", R"(["jqs_jetfire"])", "already owned", 250},
                          Case{"JQS_JetFire", "", "already owned", 250},
                          Case{"jqs_nos_25", forged, "does not include", 250},
                          Case{"jqs_speedback_combo_style1", R"(["jqs_speedback","jqs_reaper_style1"])", "does not include", 250},
                          Case{"jqs_nos_25", "", "", 210}}) {
        SCOPED_TRACE(std::string(c.id) + " " + c.products);
        const std::string outcome = Buy(c.id, false, c.products);
        // The success rows need an exact comparison, since find("") matches any outcome, errors
        // included.
        if (*c.error == '\0') EXPECT_EQ(outcome, "");
        else EXPECT_NE(outcome.find(c.error), std::string::npos) << outcome;
        EXPECT_EQ(CoinsOnServer(userId), c.coins);
    }
    // The NOS pack was paid for but is not listed as owned, and nothing from the refused lists was
    // granted.
    EXPECT_EQ(OwnedOnServer(userId), (std::set<std::string>{"jqs_jetfire"}));
    EXPECT_TRUE(Store().GetPurchasedItemByKey("jqs_jetfire"));
    EXPECT_FALSE(Store().GetPurchasedItemByKey("jqs_speedback"));
}

TEST_F(StoreEndpointsTest, TwoPurchasesOfOneCarAtOnceChargeOnce) {
    std::vector<std::string> replies(2);
    const auto buy = [&](std::size_t slot) {
        const auto reply = HttpPost(stand->port(), "/BrimhaltIAP/buy_with_vm.jsp",
                                    FormEncode({{"userID", "racer"}, {"bundle", "b"}, {"accessToken", "t"}, {"productID", "jqs_reaper"},
                                                {"products", R"(["jqs_reaper"])"}, {"vmType", "coins"}}));
        // Each thread writes its own slot of a vector sized beforehand, so no lock is needed, and
        // the slots are read only after both joins.
        replies[slot] = reply ? reply->body : "<no reply>";
    };
    std::thread first(buy, 0);
    std::thread second(buy, 1);
    first.join();
    second.join();
    int succeeded = 0;
    for (const auto& reply : replies) {
        const auto doc = nlohmann::json::parse(reply, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << reply;
        // Adds 1 for an empty "error". A reply without that field reads as "?" and so does not
        // count as a success.
        succeeded += doc.value("error", "?").empty();
    }
    EXPECT_EQ(succeeded, 1) << replies[0] << " / " << replies[1];
    // One charge leaves 250; had the second request been charged too, the balance would be lower.
    EXPECT_EQ(CoinsOnServer("racer"), 250);
    EXPECT_EQ(OwnedOnServer("racer"), (std::set<std::string>{"jqs_reaper"}));
}

} // namespace
