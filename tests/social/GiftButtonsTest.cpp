// The gifting page's item buttons and friend rows: what a button shows for each price and held
// count, where a click leads, a gift bought with coins before and after the refetch, and a
// friend's late profile reaching the row that shows that friend now.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "profile/InAppRecieptManager.h"
#include "rankings/RankingsFixture.h"
#include "social/BuyGiftMessage.h"
#include "social/GiftCarButton.h"
#include "social/GiftFriendsItem.h"
#include "social/GiftingPage.h"
#include "social/IMResponeFriend.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"

namespace {

using engine::GameObject;

// Make has to run first in each test: page and store are null until then, and Button hangs its
// objects under the page's carList.
class GiftButtonsTest : public RankingsFixture {
protected:
    GiftingPage* page = nullptr;
    InAppRecieptManager* store = nullptr;

    static std::string Store(const std::string& p) { return "/BrimhaltStore/" + p; }
    std::string Iap(const std::string& p) const {
        const std::string url = ConfigFile::InAppVerificationServer() + p, prefix = "http://" + http.host();
        return url.rfind(prefix, 0) == 0 ? url.substr(prefix.size()) : url;
    }
    // Replies are registered before the store and the page are created, so that a request made
    // while they start up finds its answer. The price list holds one item with both prices, one
    // with neither and one sold for gems only.
    void Make(const std::string& inventory) {
        http.On(Store("get_inventory.jsp"), LoopbackReply::Ok(inventory));
        http.On(Iap("get_vm_prices.jsp"), LoopbackReply::Ok(
            R"({"error":"","prices":[{"productId":"jqs_giftitem_jetfire","coins":300,"gems":30},)"
            R"({"productId":"jqs_giftitem_free","coins":0,"gems":0},{"productId":"jqs_giftitem_gemsonly","coins":0,"gems":25}]})"));
        auto* storeGo = GameObject::Create("InAppRecieptManager");
        // The object is inactive while the component is added, and the store comes alive only once
        // the pointer is held.
        storeGo->SetActive(false);
        store = storeGo->AddComponent<InAppRecieptManager>();
        storeGo->SetActive(true);
        page = GameObject::Create("GiftingPage")->AddComponent<GiftingPage>();
        // The page's parts are set before the first Frame, so its start-up code doesn't meet null
        // fields. Settle then lets the inventory and price replies arrive before a test goes on.
        page->guiCamera = GameObject::Create("GiftingScreen");
        page->carList = GameObject::Create("CarGifts");
        page->friendsList = GameObject::Create("GiftFriends");
        page->giftRequestPage = GameObject::Create("GiftLog");
        Frame();
        Settle();
    }
    // A button as the page's tiles have it: lock, count and the two price rows with "lable".
    GiftCarButton* Button(const std::string& carId, const std::string& inAppId) {
        GameObject* list = page->carList.get();
        auto* go = GameObject::Create("Gift_" + carId);
        go->transform()->SetParent(list->transform(), false);
        GameObject::Create("Lock")->transform()->SetParent(go->transform(), false);
        auto* count = GameObject::Create("Count");
        count->transform()->SetParent(go->transform(), false);
        auto* label = count->AddComponent<engine::UILabel>();
        // The count starts hidden, so a test that sees it shown knows that the button's code, or
        // the test itself, switched it on.
        count->SetActive(false);
        auto* button = go->AddComponent<GiftCarButton>();
        button->CarId = carId;
        button->inAppId = inAppId;
        button->countLabel = label;
        // The loop runs over the addresses of the two fields so that one body fills both. The
        // child must be named "lable", spelled that way, because Price finds the text by that
        // name.
        for (auto* slot : {&button->buyFromCoinButton, &button->buyFromGoldButton}) {
            auto* row = GameObject::Create("Price");
            row->transform()->SetParent(go->transform(), false);
            auto* lable = GameObject::Create("lable");
            lable->transform()->SetParent(row->transform(), false);
            lable->AddComponent<engine::UILabel>();
            *slot = row;
        }
        return button;
    }
    // A hidden row reads as "hidden" and a shown one as its text, so one string covers both facts
    // in a table. Only the row's own active flag counts, not that of its parents.
    static std::string Price(const engine::Ref<GameObject>& row) {
        if (!row->activeSelf()) return "hidden";
        return row->transform()->Find("lable")->gameObject()->GetComponent<engine::UILabel>()->text();
    }
};

// Two ids are at work in Refresh: CarId looks up the held count in the inventory, and inAppId
// looks up the prices. A price of 0 hides its own row, so gemsonly hides coins and shows 25 gems.
TEST_F(GiftButtonsTest, RefreshShowsThePricesAndTheHeldCountOrTheLock) {
    Make(R"({"items":[{"produdctID":"JETFIRE","quantity":2},{"produdctID":"gemsonly","quantity":0}],"requests":[],"receiveRequests":[]})");
    struct Case { const char* car; const char* product; const char* coins; const char* gems; const char* count; bool lock; bool logged; };
    const Case cases[] = {
        {"jetfire", "jqs_giftitem_jetfire", "300", "30", "2", false, false},     // held, ids compared ignoring case
        {"gemsonly", "jqs_giftitem_gemsonly", "hidden", "25", "", true, false},  // quantity 0 counts as not held
        {"free", "jqs_giftitem_free", "hidden", "hidden", "", true, false},      // both prices 0: no buy buttons
        {"unknown", "jqs_giftitem_unknown", "hidden", "hidden", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        // Each case has its own capture, so a line logged for one item can't count for another.
        DebugLogCapture capture;
        GiftCarButton* button = Button(c.car, c.product);
        button->countLabel->gameObject()->SetActive(true);   // as a refresh of a held item left it
        // Count and lock start in the state opposite to the one an item not held should end in, so
        // those cases show that Refresh sets both and doesn't merely leave them. For the held item
        // the text "2" is the proof.
        button->lockGui->SetActive(false);
        button->Refresh();
        EXPECT_EQ(Price(button->buyFromCoinButton), c.coins);
        EXPECT_EQ(Price(button->buyFromGoldButton), c.gems);
        // The text is read only while the label is shown, because a hidden label may still carry
        // an old number.
        EXPECT_EQ(button->countLabel->gameObject()->activeSelf() ? button->countLabel->text() : "", c.count);
        EXPECT_EQ(button->lockGui->activeSelf(), c.lock);
        EXPECT_EQ(capture.Contains(std::string("Item ") + c.product + " Not found"), c.logged);
    }
    // Without a price list both buy buttons hide, and nothing is logged.
    DebugLogCapture capture;
    // An empty price list is a different case from an item missing in a filled one: both hide the
    // buttons, but only the second logs a line.
    store->ProductPriceFromServer.clear();
    GiftCarButton* button = Button("jetfire", "jqs_giftitem_jetfire");
    button->Refresh();
    EXPECT_EQ(Price(button->buyFromCoinButton), "hidden");
    EXPECT_FALSE(capture.Contains("Not found"));
}

// OnClick branches on the held count. With at least one it starts giving the item, to a friend
// picked from the list or straight to a club member already chosen; with none it opens the buy
// dialog.
TEST_F(GiftButtonsTest, AClickGivesAHeldItemOrOffersToBuyIt) {
    Make(R"({"items":[{"produdctID":"jetfire","quantity":1},{"produdctID":"reaper","quantity":0}],"requests":[],"receiveRequests":[]})");
    auto* list = page->carList->AddComponent<SetupGiftingList>();
    list->CarsView = page->carList;
    GiftCarButton* held = Button("jetfire", "jqs_giftitem_jetfire");
    // This button pairs the car "reaper" with the product of jetfire, so it has prices to show
    // although the price list has no reaper entry.
    GiftCarButton* spent = Button("reaper", "jqs_giftitem_jetfire");

    // Held, for a friend: the item list gives way to the friends list.
    page->friendsList->SetActive(false);
    // The friends list was hidden just before, so seeing it active afterwards is the work of this
    // click.
    held->OnClick();
    EXPECT_EQ(page->selectedItemId, "jetfire");
    EXPECT_FALSE(page->carList->activeSelf());
    EXPECT_TRUE(page->friendsList->activeSelf());

    // Held, for a club member: straight to the confirmation; the friends list stays away.
    page->carList->SetActive(true);
    // The first click swapped the two lists, so both are put back by hand before the second route
    // is tried.
    page->friendsList->SetActive(false);
    DriftClubMember member;
    member.profileID = "bob";
    member.name = "Bob";
    page->ShowClubGift(member);
    // Shown again after ShowClubGift, so that the check below speaks of the click alone.
    page->carList->SetActive(true);
    held->OnClick();
    EXPECT_FALSE(page->friendsList->activeSelf());
    EXPECT_TRUE(page->carList->activeSelf());
    ASSERT_TRUE(GuiManager::lastMsg);
    // The name is searched for a part, not compared whole, so extra text around it does no harm.
    EXPECT_NE(GuiManager::lastMsg->name().find("GiftSendConfirmation"), std::string::npos);
    http.On(Store("gift_send.jsp"), LoopbackReply::Ok(R"({"giftID":3})"));
    // The send is called directly, since the confirmation is only checked for being the last
    // message. The receiver comes from the member given to ShowClubGift, and the productID sent is
    // the car id "jetfire", not the button's inAppId.
    held->DoSendGift();
    Settle();
    const auto posts = http.RequestsTo(Store("gift_send.jsp"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("to"), "bob");
    EXPECT_EQ(posts[0].Field("toName"), "Bob");
    EXPECT_EQ(posts[0].Field("productID"), "jetfire");
    page->Hide();

    // Quantity 0: the buy dialog with the item's prices, its lock and no count.
    spent->OnClick();
    auto* dialog = engine::FindObjectOfType<BuyGiftMessage>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caller.get(), spent);
    // The picture follows the CarId, while the 300 and 30 below come from the inAppId, so the
    // dialog draws on both ids of the button.
    EXPECT_EQ(dialog->iconImage->File(), "gift/reaper");
    EXPECT_EQ(dialog->coinLabel->text(), "300");
    EXPECT_EQ(dialog->goldLabel->text(), "30");
    EXPECT_TRUE(dialog->lockObject->activeSelf());
    EXPECT_FALSE(dialog->counterLabel->gameObject()->activeSelf());
}

// The purchase is checked in two stages. The first refetch is answered with an error, so the entry
// added locally stays visible in MyItems; a later refetch then succeeds and its list takes over.
TEST_F(GiftButtonsTest, ACoinPurchaseAddsALocalEntryThatTheRefetchReplaces) {
    Make(R"({"items":[],"requests":[],"receiveRequests":[]})");
    http.On(Iap("buy_with_vm.jsp"), LoopbackReply::Ok(R"({"message":"ok"})"));
    http.On(Iap("get_consumable.jsp"), LoopbackReply::Ok(R"({"Coins":200,"Gems":50,"Nos":0})"));
    // The refetch answers later than the purchase: the local entry shows first.
    http.On(Store("get_inventory.jsp"), LoopbackReply::Ok(R"({"error":"busy"})"));
    GiftCarButton* button = Button("jetfire", "jqs_giftitem_jetfire");
    button->Refresh();
    button->OnBuyFromCoin();
    Settle();
    const auto buys = http.RequestsTo(Iap("buy_with_vm.jsp"));
    ASSERT_EQ(buys.size(), 1u);
    // The purchase is posted as a JSON array of car ids, whereas the local entry below carries the
    // inAppId.
    EXPECT_EQ(buys[0].Field("products"), R"(["jetfire"])");
    EXPECT_EQ(buys[0].Field("vmType"), "coins");
    ASSERT_FALSE(page->MyItems.empty());
    EXPECT_EQ(page->MyItems.back().produdctID, "jqs_giftitem_jetfire");
    EXPECT_EQ(page->MyItems.back().quantity, 1);
    // One request came from the page's start in Make and one from the purchase. The second got the
    // "busy" error, which left the local entry in place.
    EXPECT_EQ(http.RequestsTo(Store("get_inventory.jsp")).size(), 2u);
    EXPECT_TRUE(button->lockGui->activeSelf());   // the entry names the product, not the car

    http.On(Store("get_inventory.jsp"), LoopbackReply::Ok(R"({"items":[{"produdctID":"jetfire","quantity":1}],"requests":[],"receiveRequests":[]})"));
    auto* list = page->carList->AddComponent<SetupGiftingList>();
    list->CarsView = page->carList;
    // The list component was only just added, so it gets a frame to start before the reply
    // arrives.
    Frame();
    page->GetGiftingCars();
    Settle();
    // Refresh isn't called by hand here: the arriving inventory reaches the button, which now
    // finds its car id with quantity 1, hides the lock and writes the count.
    EXPECT_FALSE(button->lockGui->activeSelf());
    EXPECT_EQ(button->countLabel->text(), "1");
}

// Rows are reused for other friends while a download runs, so its result must go to the row
// showing that friend when it ends, not to the row that asked.
TEST_F(GiftButtonsTest, ALateProfileGoesToTheRowShowingThatFriendNow) {
    Make(R"({"items":[],"requests":[],"receiveRequests":[]})");
    // The answer carries two cars and level 7, which differ from anything Bob has, so a profile in
    // the wrong row would show.
    http.On(Path("profile_info_jq.jsp"), [](const LoopbackRequest& r) {
        return LoopbackReply::Ok(nlohmann::json{{"name", r.Field("userID")}, {"level", 7}, {"country", "DE"},
                                                {"cars_owned", {"a", "b"}}}.dump());
    });
    auto row = [](const std::string& name) {
        auto* go = GameObject::Create(name);
        auto* item = go->AddComponent<GiftFriendsItem>();
        for (auto* slot : {&item->overallRank, &item->carsCount, &item->likesCount}) {
            auto* label = GameObject::Create("label");
            label->transform()->SetParent(go->transform(), false);
            *slot = label->AddComponent<engine::UILabel>();
        }
        return item;
    };
    auto friendOf = [](const std::string& id) {
        auto f = std::make_shared<IMResponeFriend>();
        f->friendID = id;
        f->name = id;
        return f;
    };
    GiftFriendsItem* first = row("first");
    GiftFriendsItem* second = row("second");
    auto ann = friendOf("ann"), bob = friendOf("bob");
    // Bob already has his profile, so his row shows level 3 at once and needs no request.
    bob->pInfo = ProfileInfo{};
    bob->pInfo->level = 3;
    first->Setup(ann, 0);                 // starts Ann's download
    EXPECT_EQ(first->overallRank->text(), "-");
    first->Setup(bob, 0);                 // recycled before it ends
    second->Setup(ann, 1);                // Ann's download runs: dashes
    EXPECT_EQ(first->overallRank->text(), "3");
    EXPECT_EQ(second->overallRank->text(), "-");
    Settle();
    // Ann's profile has arrived by now, but the row that started it shows Bob and must keep his 3.
    EXPECT_EQ(first->overallRank->text(), "3");
    EXPECT_EQ(second->overallRank->text(), "7");
    EXPECT_EQ(second->carsCount->text(), "2");
    // The country is what this label shows, whatever the field is called.
    EXPECT_EQ(second->likesCount->text(), "DE");
    // Both rows were given the same Ann record, and the second Setup joined the running download,
    // so a single request serves them.
    EXPECT_EQ(http.RequestsTo(Path("profile_info_jq.jsp")).size(), 1u);

    // The list is static and holds rows from everywhere, so the test compares with the size just
    // before and not with a fixed number. DestroyImmediate makes the row leave before the next
    // line looks.
    const std::size_t live = GiftFriendsItem::all.size();
    engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(GiftFriendsItem::all.size(), live - 1);
}

} // namespace
