// The gifting page against a loopback store server: the tab it opens with, the help popup, and
// the fetch, send and answer operations with their failures.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "rankings/RankingsFixture.h"
#include "social/GiftingPage.h"
#include "social/InboxManager.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"

namespace {

// Counts the "OnClick" messages it is sent.
class ClickCounter : public engine::Behaviour {
public:
    ClickCounter() { RegisterMessage("OnClick", &ClickCounter::OnClick); }
    void OnClick() { ++clicks; }
    int clicks = 0;
};

// Only the received gift with id 5 still has status 0, and "zero" is listed but held zero times.
// "produdctID" is the key the page reads, so another spelling here would make the lookup of
// "jetfire" fail.
constexpr const char* kInventory =
    R"({"items":[{"produdctID":"JetFire","quantity":2},{"produdctID":"zero","quantity":0}],)"
    R"("requests":[{"id":1,"from":"me","to":"bob","status":0,"time":"20"}],)"
    R"("receiveRequests":[{"id":5,"from":"bob","to":"me","status":0,"time":"30"},)"
    R"({"id":6,"from":"carl","to":"me","status":1,"time":"10"}]})";

class GiftingPageTest : public RankingsFixture {
protected:
    GiftingPage* page = nullptr;
    ClickCounter *gift = nullptr, *log = nullptr, *help = nullptr;
    int received = 0, sent = 0, claimed = 0;
    std::vector<bool> newGift;
    // Declared after the counters and newGift, so they are destroyed before the members their
    // callbacks write to.
    engine::EventToken t1, t2, t3, t4;

    static std::string Store(const std::string& p) { return "/BrimhaltStore/" + p; }

    ClickCounter* Tab(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<ClickCounter>();
    }
    // The reply and the subscriptions come before the page, so the fetch it makes at start finds
    // an answer and is counted in received. The objects are assigned before the first frame,
    // because the page works on them from then on: its camera is hidden by the time this returns.
    void Make(const std::string& inventory = kInventory) {
        http.On(Store("get_inventory.jsp"), LoopbackReply::Ok(inventory));
        t1 = GiftingPage::OnReceiveItems.Subscribe([this] { ++received; });
        t2 = GiftingPage::OnSend.Subscribe([this] { ++sent; });
        t3 = GiftingPage::OnClaim.Subscribe([this] { ++claimed; });
        t4 = InboxManager::OnNewGiftRecieved.Subscribe([this](bool anim) { newGift.push_back(anim); });
        auto* go = engine::GameObject::Create("GiftingPage");
        page = go->AddComponent<GiftingPage>();
        page->guiCamera = engine::GameObject::Create("GiftCamera");
        page->carList = engine::GameObject::Create("CarsView");
        page->friendsList = engine::GameObject::Create("Friends");
        page->giftRequestPage = engine::GameObject::Create("Log");
        gift = Tab("GiftTab");
        log = Tab("LogTab");
        help = Tab("Help");
        page->giftButton = gift->gameObject();
        page->LogButton = log->gameObject();
        page->giftInfoButton = help->gameObject();
        Frame();
        Settle();
    }
};

TEST_F(GiftingPageTest, StartsHiddenAndFetchesTheInventory) {
    Make();
    EXPECT_FALSE(page->guiCamera->activeSelf());
    EXPECT_EQ(received, 1);
    ASSERT_EQ(http.RequestsTo(Store("get_inventory.jsp")).size(), 1u);
    const auto r = http.RequestsTo(Store("get_inventory.jsp"))[0];
    EXPECT_EQ(FieldNames(r), (std::vector<std::string>{"userID", "accessToken", "bundle"}));
    EXPECT_EQ(page->MyItems.size(), 2u);
    EXPECT_EQ(page->SentItems.size(), 1u);
    EXPECT_EQ(page->totalPendingGiftsCount(), 1);
    // The lookup ignores case, so "jetfire" finds "JetFire". An item held zero times stays in
    // MyItems but is no more available than one that is not listed.
    EXPECT_TRUE(page->IsInventoryItemAvailable("jetfire"));
    EXPECT_FALSE(page->IsInventoryItemAvailable("zero"));
    EXPECT_FALSE(page->IsInventoryItemAvailable("other"));
}

// Show() chooses the tab by sending a click to its button. One pending gift leads to the log, none
// to the gift tab; the help is clicked on the first Show() only.
TEST_F(GiftingPageTest, ShowOpensTheLogWithPendingGiftsAndTheHelpOnceAProfile) {
    Make();
    page->Show();
    EXPECT_TRUE(page->guiCamera->activeSelf());
    EXPECT_FALSE(page->carList->activeSelf());
    EXPECT_EQ(log->clicks, 1);
    EXPECT_EQ(gift->clicks, 0);
    EXPECT_EQ(help->clicks, 1);
    page->Hide();
    EXPECT_FALSE(page->guiCamera->activeSelf());

    page->ReceiveItems[0].status = STATUS_ACCEPTED;   // nothing pending
    page->Show();
    EXPECT_EQ(gift->clicks, 1);
    EXPECT_EQ(help->clicks, 1);

    DriftClubMember member;
    member.profileID = "bob";
    PlayerPrefsWrapper::SetInt("GiftInfoShowFirstTime", 0);
    // Pending again, so that the gift tab below can only come from the club gift and not from an
    // empty log.
    page->ReceiveItems[0].status = STATUS_PENDING;
    page->ShowClubGift(member);
    EXPECT_EQ(gift->clicks, 2);   // the gift tab even with a gift pending
    EXPECT_EQ(help->clicks, 1);
    ASSERT_TRUE(page->clubGift);
    page->Hide();
    EXPECT_FALSE(page->clubGift);
}

TEST_F(GiftingPageTest, BackLeavesTheFriendsListFirst) {
    Make();
    page->Show();
    // Show() has left carList inactive, so finding it active below proves that OnBack() switched
    // it on while closing the friends list.
    page->friendsList->SetActive(true);
    page->OnBack();
    EXPECT_FALSE(page->friendsList->activeSelf());
    EXPECT_TRUE(page->carList->activeSelf());
    EXPECT_TRUE(page->guiCamera->activeSelf());
    page->OnBack();
    EXPECT_FALSE(page->guiCamera->activeSelf());
}

TEST_F(GiftingPageTest, TheGarageButtonWithoutAPageLogsAndSurvives) {
    DebugLogCapture capture;
    auto* button = engine::GameObject::Create("ShowGiftingPage")->AddComponent<ShowGiftingPage>();
    button->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(capture.Contains("Gifting Page doesn't exit in the scene"));
    Make();
    button->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(page->guiCamera->activeSelf());
}

// A reply can be taken in part: without "receiveRequests" the items are already replaced (0),
// while the received list keeps its 2 and no event is raised. Without "items", or with a value of
// the wrong kind, both lists stay. Of these replies only the error sent by the server opens a
// dialog.
TEST_F(GiftingPageTest, FetchOutcomes) {
    struct Case { const char* name; LoopbackReply reply; std::size_t items, received; int events; bool dialog; };
    const Case cases[] = {
        {"success", LoopbackReply::Ok(R"({"items":[],"requests":[],"receiveRequests":[]})"), 0, 0, 1, false},
        {"no receiveRequests", LoopbackReply::Ok(R"({"items":[],"requests":[]})"), 0, 2, 0, false},
        {"no items", LoopbackReply::Ok(R"({"requests":[],"receiveRequests":[]})"), 2, 2, 0, false},
        {"server error", LoopbackReply::Ok(R"({"error":"bad token"})"), 2, 2, 0, true},
        {"wrong kind", LoopbackReply::Ok(R"({"items":[{"quantity":"x"}]})"), 2, 2, 0, false},
        {"garbage", LoopbackReply::Garbage(), 2, 2, 0, false},
        {"status 500", LoopbackReply::Status(500, "oops"), 2, 2, 0, false},
    };
    Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists start with 2 entries so that a list left alone (2) differs from one replaced
        // by an empty reply (0). The dialog and the counter are cleared too, or one case would
        // spill into the next.
        page->MyItems.assign(2, InventoryItem{});
        page->ReceiveItems.assign(2, GiftRequest{});
        GuiManager::lastMsg = nullptr;
        received = 0;
        http.On(Store("get_inventory.jsp"), c.reply);
        page->GetGiftingCars();
        Settle();
        EXPECT_EQ(page->MyItems.size(), c.items);
        EXPECT_EQ(page->ReceiveItems.size(), c.received);
        EXPECT_EQ(received, c.events);
        EXPECT_EQ(GuiManager::lastMsg != nullptr, c.dialog);
    }
}

TEST_F(GiftingPageTest, SendLowersTheHeldCountAndRefetches) {
    Make();
    http.On(Store("gift_send.jsp"), LoopbackReply::Ok(R"({"giftID":9})"));
    // The fetch after a send would put the server's 2 back into MyItems. An error reply leaves the
    // lists alone, so the lowered count stays visible.
    http.On(Store("get_inventory.jsp"), LoopbackReply::Ok(R"({"error":"later"})"));   // keep the local count
    GiftRequest req;
    req.productID = "jetfire";
    req.to = "bob";
    req.toName = "Bob";
    req.fromName = "Me";
    page->SendGift(req);
    Settle();
    const auto posts = http.RequestsTo(Store("gift_send.jsp"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(FieldNames(posts[0]), (std::vector<std::string>{"userID", "bundle", "accessToken", "productID", "to",
                                                             "message", "fromName", "toName"}));
    EXPECT_EQ(posts[0].Field("userID"), "me");
    // Sent as "jetfire" and found as "JetFire": 2 held less 1 sent.
    EXPECT_EQ(page->MyItems[0].quantity, 1);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(http.RequestsTo(Store("get_inventory.jsp")).size(), 2u);

    // A refused send must leave the count and the events alone; lowering the count before the
    // answer would show 0 here.
    http.On(Store("gift_send.jsp"), LoopbackReply::Ok(R"({"error":"You do not have this item"})"));
    page->SendGift(req);
    Settle();
    EXPECT_EQ(page->MyItems[0].quantity, 1);
    EXPECT_EQ(sent, 1);
}

TEST_F(GiftingPageTest, AnswerSetsTheStatusAndRaisesTheEventsEvenForAnUnknownGift) {
    Make();
    http.On(Store("gift_response.jsp"), LoopbackReply::Ok(R"({"message":"You received jetfire"})"));
    page->ClaimGift(5, STATUS_ACCEPTED);
    Settle();
    const auto posts = http.RequestsTo(Store("gift_response.jsp"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("giftID"), "5");
    EXPECT_EQ(posts[0].Field("status"), "1");
    EXPECT_EQ(page->ReceiveItems[0].status, STATUS_ACCEPTED);
    EXPECT_EQ(page->totalPendingGiftsCount(), 0);
    // No received gift has id 77, so no status changes, yet the successful answer still raises
    // OnClaim and OnNewGiftRecieved, the latter with false: two calls, two of each.
    page->ClaimGift(77, STATUS_REFUSED);
    Settle();
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(newGift, (std::vector<bool>{false, false}));

    // With an error in the reply the status is not set: gift 6 keeps the status 1 it came with,
    // and claimed stays at 2.
    http.On(Store("gift_response.jsp"), LoopbackReply::Ok(R"({"error":"Gift already answered"})"));
    page->ClaimGift(6, STATUS_REFUSED);
    Settle();
    EXPECT_EQ(page->ReceiveItems[1].status, STATUS_ACCEPTED);
    EXPECT_EQ(claimed, 2);
}

} // namespace
