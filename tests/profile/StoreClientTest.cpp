// The store client against a loopback store server: the forms, the one-request rule, the price
// list and its retry, purchases and the balance sync.
#include <climits>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Behaviour.h"
#include "engine/ui/UILabel.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

using namespace storetest;

namespace {

// Stands for the garage rig: keeps the tabs the currency button asked it to open.
class CurrencyShopRecorder : public engine::Behaviour {
public:
    CurrencyShopRecorder() { RegisterMessage("ShowBuyCurrencyGUI", &CurrencyShopRecorder::Show); }
    void Show(std::string tab) { tabs.push_back(std::move(tab)); }
    std::vector<std::string> tabs;
};

class StoreClient : public StoreFixture {
protected:
    struct Outcome {
        int succeeded = 0;
        std::vector<std::string> failed;
    };
    // Starts a gem purchase and waits until the store is free again.
    Outcome Buy(const std::string& productId, bool gems = true, const std::string& products = "") {
        Outcome outcome;
        auto ok = [&outcome] { ++outcome.succeeded; };
        auto fail = [&outcome](const std::string& e) { outcome.failed.push_back(e); };
        if (gems) Store().BuyFromGems(productId, products, ok, fail);
        else Store().BuyFromCoins(productId, products, ok, fail);
        EXPECT_TRUE(Until([&] { return outcome.succeeded + static_cast<int>(outcome.failed.size()) > 0; }));
        Frames(1);
        return outcome;
    }
    void Sync() {
        const int before = server.Count(StorePath("get_consumable.jsp"));
        InAppRecieptManager::GetConsumable();
        ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) > before && !Store().inProgress; }));
    }
    static int Pref(const std::string& profile, const std::string& key) {
        return PlayerPrefsWrapper::GetIntFromProfile(profile, key, -1);
    }
};

TEST_F(StoreClient, EveryFormCarriesItsFieldsInOrderAndNoTokenIsLogged) {
    InAppRecieptManager::SetPushToken("push-secret-91");
    EXPECT_EQ(InboxManager::PushToken, "push-secret-91");
    StartStore();
    PlayerPrefsWrapper::SetInt("ConsumedCoins", -5);
    PlayerPrefsWrapper::SetInt("ConsumedGems", 3);
    PlayerPrefsWrapper::SetInt("ConsumedNos", 2);
    PlayerPrefsWrapper::SetInt("ConsumedSmoke", 1);
    PlayerPrefsWrapper::SetInt("ConsumedEffect", 9);
    server.On(StorePath("GetListOfCars"),
              LoopbackReply::Ok(R"({"Products":[{"ProductID":"jqs_wheel_7","Message":"ok","Status":1}],"Error":""})"));
    ConfigFile::SetUserEmail("me@example.com");
    // A purchase refreshes the owned items, which end with a balance sync.
    EXPECT_EQ(Buy("JQS_Wheel_7", true, R"(["jqs_wheel_7"])").succeeded, 1);
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) == 1 && !Store().inProgress; }));

    const auto prices = server.RequestsTo(StorePath("get_vm_prices.jsp")).at(0);
    EXPECT_EQ(FieldNames(prices), (std::vector<std::string>{"userID", "bundle"}));
    EXPECT_EQ(prices.Field("userID"), userId);
    EXPECT_EQ(prices.Field("bundle"), GameConfig::bundleIdentifier());

    const auto buy = server.RequestsTo(StorePath("buy_with_vm.jsp")).at(0);
    EXPECT_EQ(FieldNames(buy), (std::vector<std::string>{"userID", "bundle", "accessToken", "productID", "products", "vmType"}));
    EXPECT_EQ(buy.Field("accessToken"), kToken);
    EXPECT_EQ(buy.Field("productID"), "jqs_wheel_7");
    EXPECT_EQ(buy.Field("products"), R"(["jqs_wheel_7"])");
    EXPECT_EQ(buy.Field("vmType"), "gems");

    const auto refresh = server.RequestsTo(StorePath("GetListOfCars")).at(0);
    EXPECT_EQ(FieldNames(refresh), (std::vector<std::string>{"userID", "accessToken", "bundle", "platform", "log",
                                                             "deviceID", "email", "version", "deviceToken"}));
    EXPECT_EQ(refresh.Field("platform"), "android");
    EXPECT_EQ(refresh.Field("log"), "owned 0, pending 0, refused 0, gift 0");
    EXPECT_EQ(refresh.Field("deviceID"), ConfigFile::deviceUniqueIdentifier());
    EXPECT_EQ(refresh.Field("email"), "me@example.com");
    EXPECT_EQ(refresh.Field("version"), "3");
    EXPECT_EQ(refresh.Field("deviceToken"), "push-secret-91");

    const auto sync = server.RequestsTo(StorePath("get_consumable.jsp")).at(0);
    EXPECT_EQ(FieldNames(sync), (std::vector<std::string>{"userID", "accessToken", "consumedCoins", "consumedGems",
                                                          "consumedNos", "consumedSmoke", "consumedEffect", "version",
                                                          "bundle"}));
    EXPECT_EQ(sync.Field("consumedCoins"), "0");
    EXPECT_EQ(sync.Field("consumedGems"), "3");
    EXPECT_EQ(sync.Field("consumedNos"), "2");
    EXPECT_EQ(sync.Field("consumedSmoke"), "1");
    EXPECT_EQ(sync.Field("consumedEffect"), "0");
    EXPECT_EQ(sync.Field("version"), "7");

    // Without a push token the refresh leaves the field out; the log counts the entries by status.
    InAppRecieptManager::SetPushToken("");
    Store().StartRoutine(Store().GetListOfCars());
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("GetListOfCars")) == 2; }));
    const auto second = server.RequestsTo(StorePath("GetListOfCars")).at(1);
    EXPECT_FALSE(second.HasField("deviceToken"));
    EXPECT_EQ(second.Field("log"), "owned 1, pending 0, refused 0, gift 0");
    Frames(2);
    EXPECT_EQ(log.CountContaining(kToken), 0u);
    EXPECT_EQ(log.CountContaining("push-secret-91"), 0u);
}

TEST_F(StoreClient, APurchaseDuringASyncIsDroppedWithoutCallbackOrIndicator) {
    StartStore();
    server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(Balances(1, 2)).HeldBy("sync"));
    InAppRecieptManager::GetConsumable();
    ASSERT_TRUE(server.WaitForCount(StorePath("get_consumable.jsp"), 1));
    int calls = 0;
    Store().BuyFromCoins("jqs_decal_flags", "", [&] { ++calls; }, [&](const std::string&) { ++calls; });
    Frames(2);
    EXPECT_EQ(log.CountContaining("Request is in progress"), 1u);
    EXPECT_FALSE(IndicatorOpen());
    server.Open("sync");
    ASSERT_TRUE(Until([&] { return !Store().inProgress; }));
    Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.Count(StorePath("buy_with_vm.jsp")), 0);
}

TEST_F(StoreClient, ASecondPurchaseWhileOneIsOutLeavesTheFirstsWaitingDialog) {
    StartStore();
    ASSERT_TRUE(Until([&] { return !Store().inProgress; }));
    server.On(StorePath("buy_with_vm.jsp"),
              LoopbackReply::Ok(nlohmann::json{{"error", "sold out"}, {"message", ""}}.dump()).HeldBy("buy"));
    std::vector<std::string> outcomes;
    Store().BuyFromCoins("jqs_jetfire", "", [&] { outcomes.push_back("first ok"); },
                         [&](const std::string&) { outcomes.push_back("first failed"); });
    ASSERT_TRUE(server.WaitForCount(StorePath("buy_with_vm.jsp"), 1));
    Frames(1);
    ASSERT_TRUE(IndicatorOpen());
    auto* waiting = GuiManager::lastProgress.get();
    Store().BuyFromCoins("jqs_jetfire", "", [&] { outcomes.push_back("second ok"); },
                         [&](const std::string&) { outcomes.push_back("second failed"); });
    Frames(2);
    EXPECT_EQ(log.CountContaining("Request is in progress"), 1u);
    EXPECT_EQ(GuiManager::lastProgress.get(), waiting) << "the first purchase's dialog stays";
    server.Open("buy");
    ASSERT_TRUE(Until([&] { return !outcomes.empty() && !Store().inProgress; }));
    Frames(2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"first failed"}));
    EXPECT_EQ(server.Count(StorePath("buy_with_vm.jsp")), 1);
    EXPECT_FALSE(IndicatorOpen());
}

TEST_F(StoreClient, ASyncStartedFromAPurchaseCallbackIsDropped) {
    StartStore();
    ASSERT_TRUE(Until([&] { return !Store().inProgress; }));
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "onSuccess" : "onFail");
        server.On(StorePath("buy_with_vm.jsp"),
                  LoopbackReply::Ok(nlohmann::json{{"error", succeeds ? "" : "sold out"}, {"message", ""}}.dump()));
        const int syncs = server.Count(StorePath("get_consumable.jsp"));
        bool inFlight = false;
        std::size_t dropped = 0;
        auto startSync = [&] {
            inFlight = Store().inProgress;
            const std::size_t before = log.CountContaining("Request is in progress");
            InAppRecieptManager::GetConsumable();
            dropped = log.CountContaining("Request is in progress") - before;
        };
        int calls = 0;
        Store().BuyFromCoins("jqs_decal_flags", "", [&] { ++calls; startSync(); }, [&](const std::string&) { ++calls; startSync(); });
        ASSERT_TRUE(Until([&] { return calls == 1 && !Store().inProgress; }));
        EXPECT_TRUE(inFlight) << "the callbacks run before the flag clears";
        EXPECT_EQ(dropped, 1u);
        if (succeeds) {
            // The refresh a good purchase starts ends in a sync of its own, after the inventory.
            ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) == syncs + 1 && !Store().inProgress; }));
        } else {
            RunFor(1.0);
            EXPECT_EQ(server.Count(StorePath("get_consumable.jsp")), syncs);
        }
    }
}

TEST_F(StoreClient, APriceListFaultIsRetriedEveryFourSecondsAndBlocksTheOtherRequests) {
    for (Fault fault : {Fault::Down, Fault::Status500, Fault::Timeout, Fault::Dropped}) {
        SCOPED_TRACE(FaultName(fault));
        PointAtServer();
        server.On(StorePath("get_vm_prices.jsp"), LoopbackReply::Ok(Prices()));
        Inject(fault, "get_vm_prices.jsp");
        const int asked = server.Count(StorePath("get_vm_prices.jsp"));
        const int uploads = server.Count(ServerPath("PostGameData"));
        const auto errors = log.CountContaining("GetVMPrices ");
        const auto dropped = log.CountContaining("Request is in progress");
        LoadStore();   // a fresh store each time
        ASSERT_TRUE(Until([&] { return log.CountContaining("GetVMPrices ") > errors; }, 0.0));
        // Dropped meanwhile: a purchase and a sync.
        int calls = 0;
        Store().BuyFromGems("jqs_wheel_7", "", [&] { ++calls; }, [&](const std::string&) { ++calls; });
        InAppRecieptManager::GetConsumable();
        Frames(1);
        EXPECT_EQ(log.CountContaining("Request is in progress"), dropped + 2);
        server.On(StorePath("get_vm_prices.jsp"), LoopbackReply::Ok(Prices()));
        PointAtServer();
        RunFor(3.7);
        EXPECT_EQ(log.CountContaining("GetVMPrices "), errors + 1);
        EXPECT_TRUE(Store().ProductPriceFromServer.empty());
        RunFor(0.5);
        ASSERT_TRUE(Until([&] { return !Store().ProductPriceFromServer.empty(); }));
        EXPECT_EQ(server.Count(StorePath("get_vm_prices.jsp")) - asked, fault == Fault::Down ? 1 : 2);
        EXPECT_EQ(Store().ProductPriceFromServer.size(), 3u);
        ASSERT_TRUE(Until([&] { return server.Count(ServerPath("PostGameData")) == uploads + 1; }, 0.05));
        ASSERT_TRUE(Until([&] { return UploadDone(); }, 0.05));
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(server.Count(StorePath("buy_with_vm.jsp")), 0);
    }
}

TEST_F(StoreClient, ThePriceListIsTriedAtZeroFourAndEightSeconds) {
    int answered = 0;
    std::vector<LoopbackReply> replies = {LoopbackReply::Status(500), LoopbackReply::Dropped(), LoopbackReply::Ok(Prices())};
    server.On(StorePath("get_vm_prices.jsp"), [&](const LoopbackRequest&) { return replies.at(std::min(answered++, 2)); });
    const double start = engine::Time::timeAsDouble();
    LoadStore();
    std::vector<double> tries;
    ASSERT_TRUE(Until([&] {
        while (static_cast<int>(tries.size()) < server.Count(StorePath("get_vm_prices.jsp")))
            tries.push_back(engine::Time::timeAsDouble() - start);
        return !Store().ProductPriceFromServer.empty();
    }, 0.05));
    // Each retry waits 4 s after its failure came back (a frame or two after the try).
    ASSERT_EQ(tries.size(), 3u);
    EXPECT_LE(tries[0], 0.2);
    EXPECT_GE(tries[1], 4.0);
    EXPECT_LE(tries[1], 4.4);
    EXPECT_GE(tries[2], 8.0);
    EXPECT_LE(tries[2], 8.8);
}

TEST_F(StoreClient, AnUnreadableOrRefusedPriceListIsNotRetriedAndKeepsTheOldList) {
    StartStore();
    const auto before = Store().ProductPriceFromServer.size();
    for (const char* body : {"<html>busy</html>", R"({"error":"closed","prices":[]})",
                             R"({"error":"","prices":[{"productId":"a","coins":3000000000}]})",
                             R"({"error":"","prices":{"productId":"a"}})"}) {
        SCOPED_TRACE(body);
        server.On(StorePath("get_vm_prices.jsp"), LoopbackReply::Ok(body));
        const int asked = server.Count(StorePath("get_vm_prices.jsp"));
        Store().StartRoutine(Store().GetVMPrices());
        ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_vm_prices.jsp")) == asked + 1 && !Store().inProgress; }));
        RunFor(5.0);
        EXPECT_EQ(server.Count(StorePath("get_vm_prices.jsp")), asked + 1);
        EXPECT_EQ(Store().ProductPriceFromServer.size(), before);
    }
    EXPECT_EQ(log.CountContaining("reply error : closed"), 1u);
    EXPECT_EQ(log.CountContaining("GetVMPrices : the reply cannot be read"), 3u);
    // The first price of an id wins.
    const VMPrice* price = InAppStoreReplies::FindPrice(Store().ProductPriceFromServer, "jqs_wheel_7");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->gems, 150);
}

TEST_F(StoreClient, AGoodPurchaseRefreshesRecordsUploadsAndSucceeds) {
    for (bool refreshFails : {false, true}) {
        SCOPED_TRACE(refreshFails ? "refresh answers 500" : "refresh answers");
        StartStore();
        if (refreshFails) server.On(StorePath("GetListOfCars"), LoopbackReply::Status(500));
        ASSERT_TRUE(Until([&] { return UploadDone(); }, 0.05));
        const int refreshes = server.Count(StorePath("GetListOfCars"));
        const int uploads = server.Count(ServerPath("PostGameData"));
        const Outcome outcome = Buy("JQS_Wheel_7");
        EXPECT_EQ(outcome.succeeded, 1);
        EXPECT_TRUE(outcome.failed.empty());
        EXPECT_NE(LastMessageName().find("PurchaseSuccessful"), std::string::npos);
        ASSERT_TRUE(Until([&] { return server.Count(StorePath("GetListOfCars")) == refreshes + 1; }));
        ASSERT_TRUE(Until([&] { return server.Count(ServerPath("PostGameData")) == uploads + 1; }, 0.05));
        ASSERT_TRUE(Until([&] { return UploadDone(); }, 0.05));
        Frames(2);
        EXPECT_FALSE(IndicatorOpen());
    }
    EXPECT_EQ(JournalPurchases(), (std::vector<std::string>{"jqs_wheel_7", "jqs_wheel_7"}));
}

TEST_F(StoreClient, APurchaseErrorOpensItsDialogWhoseButtonOpensTheShopOnItsTab) {
    struct Case {
        const char* error;
        const char* dialog;
        const char* tab;
    };
    const Case cases[] = {
        {"not enough credit", "Short of Credits", "Credits"},
        {"not enough gold", "Short of Gold", "Gold"},
        {"no gold and no credit", "Short of Credits", "Credits"},
        {"sold out", "OKMessage", "Shop"},
    };
    StartStore();
    auto* shop = engine::GameObject::Create("ShopButton")->AddComponent<BuyCurrencyButton>();
    auto* rig = engine::GameObject::Create("Rig")->AddComponent<CurrencyShopRecorder>();
    shop->cameraObj = rig->gameObject();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        shop->openTab = "Shop";
        ToggleUnlockButton::productsToUnlock = {"jqs_lunchbox"};
        ToggleUnlockButton::referenceId = "ref-1";
        server.On(StorePath("buy_with_vm.jsp"), LoopbackReply::Ok(nlohmann::json{{"error", c.error}, {"message", ""}}.dump()));
        const Outcome outcome = Buy("jqs_decal_flags", false);
        EXPECT_EQ(outcome.failed, (std::vector<std::string>{c.error}));
        EXPECT_EQ(outcome.succeeded, 0);
        EXPECT_TRUE(ToggleUnlockButton::productsToUnlock.empty());
        EXPECT_EQ(ToggleUnlockButton::referenceId, "");
        EXPECT_NE(LastMessageName().find(c.dialog), std::string::npos) << LastMessageName();
        EXPECT_FALSE(IndicatorOpen());
        auto* message = GuiManager::lastMsg->GetComponent<Message>();
        ASSERT_NE(message, nullptr);
        message->Buttons.at(0)->OnPress(true);
        Frames(1);
        ASSERT_FALSE(rig->tabs.empty());
        EXPECT_EQ(rig->tabs.back(), c.tab);
        EXPECT_EQ(shop->openTab, "Gold");
    }
    EXPECT_EQ(rig->tabs.size(), 4u);
    EXPECT_EQ(server.Count(StorePath("GetListOfCars")), 0);
}

TEST_F(StoreClient, EachPurchaseFaultFailsClosesTheDialogsAndRecordsNothing) {
    StartStore();
    ASSERT_TRUE(Until([&] { return UploadDone(); }, 0.05));
    const int uploads = server.Count(ServerPath("PostGameData"));
    for (Fault fault : AllFaults()) {
        SCOPED_TRACE(FaultName(fault));
        PointAtServer();
        server.On(StorePath("buy_with_vm.jsp"), LoopbackReply::Ok(R"({"error":"","message":""})"));
        Inject(fault, "buy_with_vm.jsp");
        GuiManager::ShowCustomMessage("an open dialog");
        const Outcome outcome = Buy("jqs_wheel_7");
        EXPECT_EQ(outcome.succeeded, 0);
        ASSERT_EQ(outcome.failed.size(), 1u);
        EXPECT_FALSE(outcome.failed[0].empty());
        if (fault == Fault::NotJson) {
            EXPECT_EQ(outcome.failed[0], InAppRecieptManager::kUnreadableReply);
        }
        Frames(1);
        EXPECT_FALSE(GuiManager::lastMsg);
        EXPECT_FALSE(IndicatorOpen());
        EXPECT_FALSE(Store().inProgress);
    }
    PointAtServer();
    RunFor(1.0);
    EXPECT_EQ(server.Count(StorePath("GetListOfCars")), 0);
    EXPECT_EQ(server.Count(ServerPath("PostGameData")), uploads);
    EXPECT_TRUE(JournalPurchases().empty());
}

TEST_F(StoreClient, AGoodSyncStoresTheTotalsKeepsWhatWasSpentMeanwhileAndRefreshesOnce) {
    StartStore();
    auto* shop = engine::GameObject::Create("ShopButton")->AddComponent<BuyCurrencyButton>();
    auto* labelObject = engine::GameObject::Create("coins");
    shop->coinsLabel = labelObject->AddComponent<engine::UILabel>();
    Frames(1);
    int done = 0;
    auto token = InAppRecieptManager::OnGetConsumableDone.Subscribe([&] { ++done; });
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 30);
    PlayerPrefsWrapper::SetInt("ConsumedGems", 5);
    PlayerPrefsWrapper::SetInt("ConsumedNos", 7);
    PlayerPrefsWrapper::SetInt("ConsumedSmoke", -2);
    PlayerPrefsWrapper::SetInt("ConsumedEffect", 4);
    server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(Balances(400, 60, 5, 9, 2)).HeldBy("sync"));
    InAppRecieptManager::GetConsumable();
    ASSERT_TRUE(server.WaitForCount(StorePath("get_consumable.jsp"), 1));
    // Spent while the request is out.
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 45);
    PlayerPrefsWrapper::SetInt("ConsumedNos", 8);
    server.Open("sync");
    ASSERT_TRUE(Until([&] { return done > 0; }));
    Frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), 400);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedCoins"), 15);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Gems"), 60);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedGems"), 0);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("NOS"), INT_MAX);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedNos"), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("SMOKE"), 9);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedSmoke"), 0);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("EFFECT"), 2);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedEffect"), 0);
    EXPECT_EQ(shop->coinsLabel->text(), "385");
    EXPECT_EQ(log.CountContaining("Save Prefs "), 1u);
    EXPECT_EQ(log.CountContaining("Set End "), 1u);
    EXPECT_EQ(log.CountContaining(kToken), 0u);
}

TEST_F(StoreClient, ARefusedOrFailedSyncChangesNothingAndRaisesNothing) {
    StartStore();
    int done = 0;
    auto token = InAppRecieptManager::OnGetConsumableDone.Subscribe([&] { ++done; });
    PlayerPrefsWrapper::SetInt("Coins", 10);
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 4);
    std::vector<std::function<void()>> faults = {
        [&] { server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(R"({"Error":"who are you","Coins":999})")); },
        [&] { server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(R"({"Error":"","Coins":"999"})")); },
        [&] { server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(R"({"Error":"","Gems":4294967296})")); },
    };
    for (Fault fault : AllFaults()) faults.push_back([this, fault] { Inject(fault, "get_consumable.jsp"); });
    for (std::size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(i);
        PointAtServer();
        faults[i]();
        auto answers = [&] { return log.CountContaining("Get Consumable") + log.CountContaining("GetConsumable "); };
        const auto before = answers();
        InAppRecieptManager::GetConsumable();
        ASSERT_TRUE(Until([&] { return answers() > before && !Store().inProgress; }));
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), 10);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedCoins"), 4);
        EXPECT_FALSE(PlayerPrefsWrapper::HasKey("NOS"));
    }
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.CountContaining("reply error : who are you"), 1u);
}

TEST_F(StoreClient, WithoutATokenTheSyncWaitsOutsideReviewModeAndHoldsNothingBack) {
    ConfigFile::SetUserToken("");
    Inject(Fault::Status500, "get_vm_prices.jsp");
    LoadStore();
    InAppRecieptManager::GetConsumable();
    // The price list keeps its 4 s retry while the sync waits for a token.
    RunFor(4.5);
    EXPECT_EQ(server.Count(StorePath("get_vm_prices.jsp")), 2);
    EXPECT_EQ(server.Count(StorePath("get_consumable.jsp")), 0);
    server.On(StorePath("get_vm_prices.jsp"), LoopbackReply::Ok(Prices()));
    ASSERT_TRUE(Until([&] { return !Store().ProductPriceFromServer.empty(); }, 0.1));
    Store().BuyFromCoins("jqs_decal_flags", "", nullptr, nullptr);
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("buy_with_vm.jsp")) == 1 && !Store().inProgress; }, 0.1));
    EXPECT_EQ(server.Count(StorePath("get_consumable.jsp")), 0);
    ConfigFile::SetUserToken(kToken);
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) >= 1; }, 0.1));
    EXPECT_EQ(server.RequestsTo(StorePath("get_consumable.jsp")).at(0).Field("accessToken"), kToken);
}

TEST_F(StoreClient, InReviewModeTheSyncPostsAtOnceWithAnEmptyToken) {
    StartStore();
    ConfigFile::SetUserToken("");
    ConfigFile::iOSUnderReview = true;
    InAppRecieptManager::GetConsumable();
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_consumable.jsp")) == 1; }, 0.0));
    const auto request = server.RequestsTo(StorePath("get_consumable.jsp")).at(0);
    EXPECT_TRUE(request.HasField("accessToken"));
    EXPECT_EQ(request.Field("accessToken"), "");
}

TEST_F(StoreClient, ASyncWhoseIdChangedInFlightLandsInThePostedIdsProfile) {
    StartStore();
    PlayerPrefsWrapper::SetIntToProfile("player2", "Coins", 7);
    PlayerPrefsWrapper::SetInt("ConsumedCoins", 3);
    int done = 0;
    auto token = InAppRecieptManager::OnGetConsumableDone.Subscribe([&] { ++done; });
    server.On(StorePath("get_consumable.jsp"), LoopbackReply::Ok(Balances(500, 40)).HeldBy("sync"));
    InAppRecieptManager::GetConsumable();
    ASSERT_TRUE(server.WaitForCount(StorePath("get_consumable.jsp"), 1));
    ConfigFile::SetUserId("player2");   // a sign-in in the garage
    PlayerPrefsWrapper::SelectProfile("player2");
    server.Open("sync");
    ASSERT_TRUE(Until([&] { return done > 0; }));
    EXPECT_EQ(server.RequestsTo(StorePath("get_consumable.jsp")).at(0).Field("userID"), userId);
    EXPECT_EQ(Pref(userId, "Coins"), 500);
    EXPECT_EQ(Pref(userId, "ConsumedCoins"), 0);
    EXPECT_EQ(Pref(userId, "Gems"), 40);
    EXPECT_EQ(Pref("player2", "Coins"), 7);
    EXPECT_EQ(Pref("player2", "Gems"), -1);
    EXPECT_EQ(log.CountContaining("Set End "), 0u);
}

TEST_F(StoreClient, GetConsumableWithoutAStoreLogsAndReturnsNone) {
    EXPECT_FALSE(InAppRecieptManager::GetConsumable());
    EXPECT_EQ(log.CountContaining("GetConsumable : no store"), 1u);
}

} // namespace
