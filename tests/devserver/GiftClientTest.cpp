// The game's gifting page against the stand-in: a gift bought with coins shows in the inventory,
// is sent, refused back, sent again and accepted by the receiver into the owned cars.
#include <nlohmann/json.hpp>
#include <string>

#include "StandInStart.h"
#include "HttpPost.h"

#include "engine/AtomicFile.h"
#include "profile/StoreFixture.h"
#include "social/GiftingPage.h"
#include "tools/devserver/DevServer.h"

namespace {

class GiftEndpoints : public storetest::StoreFixture {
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
    int Held(const std::string& item) {
        for (const auto& i : page->MyItems)
            if (i.produdctID == item) return i.quantity;
        return 0;
    }
    // Waits for the next inventory the page takes in.
    void Refetched() {
        // Called after the request has gone out, so it counts on the reply being taken in while
        // Until runs and not before.
        int fetched = 0;
        auto token = GiftingPage::OnReceiveItems.Subscribe([&] { ++fetched; });
        ASSERT_TRUE(Until([&] { return fetched > 0; }));
    }
    // Posts as any user without touching the page's state. The parameter hides the member of the
    // same name, and a missing reply gives a discarded value rather than an exception.
    nlohmann::json Raw(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        const auto reply = HttpPost(stand->port(), page, FormEncode(fields));
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
    GiftingPage* page = nullptr;
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(GiftEndpoints, ABoughtGiftIsSentRefusedSentAgainAndAccepted) {
    StartStore();
    // An empty text means success here, so a separate marker is needed for "no answer yet".
    std::string outcome = "<none>";
    Store().BuyFromCoins("jqs_giftitem_jetfire", R"(["jetfire"])", [&] { outcome = ""; },
                         [&](const std::string& e) { outcome = e; });
    ASSERT_TRUE(Until([&] { return outcome != "<none>"; }));
    ASSERT_EQ(outcome, "");

    page = engine::GameObject::Create("GiftingPage")->AddComponent<GiftingPage>();
    Refetched();
    EXPECT_TRUE(page->IsInventoryItemAvailable("jetfire"));

    GiftRequest req;
    req.productID = "jetfire";
    req.to = "bob";
    req.toName = "Bob";
    req.fromName = "Ann";
    page->SendGift(req);
    Refetched();
    ASSERT_EQ(page->SentItems.size(), 1u);
    EXPECT_EQ(Held("jetfire"), 0);
    const int first = page->SentItems[0].id;

    // Bob refuses by a raw form while the page still acts for Ann. The page learns of it only
    // through the fetch that follows.
    const auto refused = Raw("/BrimhaltStore/gift_response.jsp", {{"userID", "bob"}, {"bundle", "b"}, {"accessToken", "t"},
                                                                   {"giftID", std::to_string(first)}, {"status", "2"}});
    ASSERT_EQ(refused.value("error", "?"), "");
    page->GetGiftingCars();
    Refetched();
    EXPECT_EQ(page->SentItems[0].status, STATUS_REFUSED);
    EXPECT_EQ(Held("jetfire"), 1);

    page->SendGift(req);
    Refetched();
    // Kept so that Ann's id can be put back at the end.
    const std::string ann = ConfigFile::UserId();
    ConfigFile::SetUserId("bob");
    page->GetGiftingCars();
    Refetched();
    ASSERT_EQ(page->totalPendingGiftsCount(), 1);
    const int second = page->ReceiveItems[0].id;
    EXPECT_TRUE(page->ReceiveItems[0].isReceived());
    int claimed = 0;
    auto token = GiftingPage::OnClaim.Subscribe([&] { ++claimed; });
    page->ClaimGift(second, STATUS_ACCEPTED);
    // A claim is reported by its own event, so Refetched is not the wait to use here.
    ASSERT_TRUE(Until([&] { return claimed > 0; }));
    EXPECT_EQ(page->totalPendingGiftsCount(), 0);
    // The gift item "jetfire" turns up among the cars as "jqs_jetfire", with status 3.
    const auto cars = Raw("/BrimhaltIAP/GetListOfCars", {{"userID", "bob"}, {"accessToken", "t"}, {"bundle", "b"},
                                                         {"platform", "a"}, {"version", "3"}});
    ASSERT_TRUE(cars["Products"].is_array());
    bool unlocked = false;
    for (const auto& p : cars["Products"])
        unlocked = unlocked || (p.value("ProductID", "") == "jqs_jetfire" && p.value("Status", 0) == 3);
    EXPECT_TRUE(unlocked);
    ConfigFile::SetUserId(ann);
}

} // namespace
