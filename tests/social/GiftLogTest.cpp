// The gift log and the pending-gift badge: the age text, the merged log newest first in a list
// with more rows than gifts, a face that arrives after its row moved on, and the badge counting
// a gift the inbox hands over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkLobby.h"
#include "rankings/RankingsFixture.h"
#include "social/GiftRequestPage.h"
#include "social/GiftingPage.h"
#include "social/GiftsCount.h"
#include "social/InboxManager.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::GameObject;

// Builds real PNG bytes, so that the downloaded face can be decoded. A 4 by 4 picture needs 16
// colours.
std::string Png() {
    engine::Texture2D picture(4, 4);
    picture.SetPixels(std::vector<engine::Color>(16, engine::Color(0.0f, 1.0f, 0.0f, 1.0f)));
    const auto bytes = picture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

class GiftLogTest : public RankingsFixture {
protected:
    GiftingPage* page = nullptr;

    // The server time flag is static and would outlive the test that sets the clock, so it is
    // cleared for the next one.
    void TearDown() override {
        NetworkLobby::serverTimeFetched = false;
        RankingsFixture::TearDown();
    }
    static std::string Store(const std::string& p) { return "/BrimhaltStore/" + p; }
    // The default player reply has an empty avatar_url, so rows that ask for a face get an answer
    // without a picture. A test that wants one registers its own reply afterwards.
    void Make(const std::string& inventory) {
        http.On(Store("get_inventory.jsp"), LoopbackReply::Ok(inventory));
        http.On(Path("get_player_info.jsp"), LoopbackReply::Ok(R"({"error":"","avatar_url":""})"));
        page = GameObject::Create("GiftingPage")->AddComponent<GiftingPage>();
        page->guiCamera = GameObject::Create("GiftingScreen");
        Frame();
        Settle();
    }
    static engine::UILabel* LabelUnder(GameObject* row, const std::string& name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(row->transform(), false);
        return go->AddComponent<engine::UILabel>();
    }
    static GameObject* ChildOf(GameObject* row, const std::string& name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(row->transform(), false);
        return go;
    }
    // Builds a row with the parts a gift fills in: two labels, the face, the item picture, the
    // status picture and the two answer buttons. The index only goes into the object's name.
    GiftRequestIcon* Row(GameObject* list, int k) {
        auto* go = ChildOf(list, "GiftRow" + std::to_string(k));
        auto* row = go->AddComponent<GiftRequestIcon>();
        row->nameLabel = LabelUnder(go, "Name");
        row->timeLabel = LabelUnder(go, "Age");
        auto* face = ChildOf(go, "Avatar");
        row->avatar = face->AddComponent<engine::UITexture>();
        // The face gets a material of its own, through which a test can read which texture the row
        // shows.
        row->avatar->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
        auto* item = ChildOf(go, "Item");
        item->AddComponent<engine::UITexture>();
        auto* car = item->AddComponent<GiftRequestCarButton>();
        car->icon = item->AddComponent<UITextureDynamic>();
        row->carIcon = car;
        auto* status = ChildOf(go, "Status");
        status->AddComponent<engine::UITexture>();
        row->status = status->AddComponent<UITextureDynamic>();
        row->acceptButton = ChildOf(go, "Accept");
        row->rejectButton = ChildOf(go, "Refuse");
        return row;
    }
};

// Both arguments are in seconds, and the age is divided down without rounding: 3599 / 60 gives 59
// m. A month counts as 30 days and a year as 360, so 359 days are still 11 M. Less than a minute,
// or a time in the future, gives an empty text.
TEST_F(GiftLogTest, TheAgeTextTakesTheLargestWholeUnit) {
    const long long now = 1800000000;
    const struct { long long age; const char* text; } cases[] = {
        {59, ""}, {-30, ""}, {60, "1 m"}, {3599, "59 m"}, {3600, "1 h"}, {86399, "23 h"}, {86400, "1 D"},
        {29 * 86400LL, "29 D"}, {30 * 86400LL, "1 M"}, {359 * 86400LL, "11 M"}, {360 * 86400LL, "1 Y"}};
    for (const auto& c : cases) EXPECT_EQ(GiftRequestIcon::time_elapsed_string(now - c.age, now), c.text) << c.age;
}

// Gift times and the server clock are in milliseconds. Against 1800000000000, gift 2 is 60 s old
// (1 m), gift 1 is 1000 s old (16 m) and gift 3 is 86400 s old (1 D), which gives the order 2, 1,
// 3 across the sent and received lists.
TEST_F(GiftLogTest, ThreeGiftsFillFiveRowsNewestFirstWithAnswersOnlyForPendingReceivedOnes) {
    Make(R"({"items":[],)"
         R"("requests":[{"id":1,"productID":"jetfire","from":"me","fromName":"Me","to":"bob","toName":"Bob","status":0,"time":"1799999000000"}],)"
         R"("receiveRequests":[{"id":2,"productID":"reaper","from":"ann_#$_b","fromName":"Ann","to":"me","toName":"Me","status":0,"time":"1799999940000"},)"
         R"({"id":3,"productID":"turtle","from":"cid","fromName":"Cid","to":"me","toName":"Me","status":9,"time":"1799913600000"}]})");
    // The clock must be set before the log is activated, because the ages are worked out in that
    // refresh.
    NetworkLobby::SetServerTime("1800000000000");
    auto* logGo = GameObject::Create("GiftLog");
    // The log stays inactive until its five rows hang under it, so that the refresh on activation
    // finds them.
    logGo->SetActive(false);
    auto* log = logGo->AddComponent<GiftRequestPage>();
    std::vector<GiftRequestIcon*> rows;
    for (int k = 0; k < 5; ++k) rows.push_back(Row(logGo, k));
    logGo->SetActive(true);   // refreshes once
    // One sent and two received gifts are merged into a single list.
    ASSERT_EQ(log->allGiftRequests.size(), 3u);
    // Row 0 is the list's spare; rows 1 to 3 show the gifts, newest first; row 4 collapses.
    EXPECT_EQ(rows[0]->transform()->localScale().y, 0.0f);
    // An unused row is collapsed by a vertical scale of 0, so the test looks at the scale and not
    // at the active flag.
    EXPECT_EQ(rows[4]->transform()->localScale().y, 0.0f);
    EXPECT_EQ(rows[1]->nameLabel->text(), "Ann");
    EXPECT_EQ(rows[1]->timeLabel->text(), "1 m");
    EXPECT_EQ(rows[1]->status->File(), "gift_pending_icon");
    EXPECT_EQ(rows[1]->carIcon->icon->File(), "gift/reaper");
    EXPECT_TRUE(rows[1]->acceptButton->activeSelf());
    EXPECT_TRUE(rows[1]->rejectButton->activeSelf());
    EXPECT_EQ(rows[2]->nameLabel->text(), "Bob");   // sent: the receiver's name, no answers
    EXPECT_EQ(rows[2]->timeLabel->text(), "16 m");
    EXPECT_FALSE(rows[2]->acceptButton->activeSelf());
    EXPECT_EQ(rows[3]->nameLabel->text(), "Cid");
    EXPECT_EQ(rows[3]->timeLabel->text(), "1 D");
    EXPECT_FALSE(rows[3]->acceptButton->activeSelf());   // status 9 is no pending gift
    EXPECT_EQ(rows[3]->status->File(), "");              // and leaves the picture

    // Accepted: the row loses its answers on the claim's refresh.
    http.On(Store("gift_response.jsp"), LoopbackReply::Ok(R"({"message":"You received reaper"})"));
    // The reply holds only a message, and the inventory reply still says status 0, so the accepted
    // status checked below is set on the client's own record.
    rows[1]->OnAccept();
    Settle();
    EXPECT_EQ(rows[1]->gift->status, STATUS_ACCEPTED);
    EXPECT_FALSE(rows[1]->acceptButton->activeSelf());
    EXPECT_EQ(rows[1]->status->File(), "gift_accepted_icon");
}

// A face takes two steps, first the player's info for the address and then the picture. The row is
// given to Bob before either ends, so Ann's picture must be stored in her record without touching
// the row.
TEST_F(GiftLogTest, AFaceArrivingAfterItsRowMovedOnIsKeptButNotShown) {
    Make(R"({"items":[],"requests":[],"receiveRequests":[]})");
    http.On("/pic/ann", LoopbackReply::Ok(Png(), "image/png"));
    // The address is built from the asked userID, so Ann's leads to the picture registered above.
    http.On(Path("get_player_info.jsp"), [this](const LoopbackRequest& r) {
        return LoopbackReply::Ok(nlohmann::json{{"error", ""}, {"avatar_url", http.Url("/pic/" + r.Field("userID"))}}.dump());
    });
    auto* list = GameObject::Create("List");
    GiftRequestIcon* row = Row(list, 1);
    auto ann = std::make_shared<GiftRequest>();
    ann->from = "ann";
    ann->to = "me";
    ann->time = "1";
    // Copied before Ann's row is set up, so none of her download state comes along.
    auto bob = std::make_shared<GiftRequest>(*ann);
    bob->from = "bob";
    auto bobFace = std::make_shared<engine::Texture2D>(2, 2);
    bob->image = bobFace;
    // With both flags set and a picture in place, Bob's record starts no download, which keeps the
    // request count below about Ann alone.
    bob->imageDownloading = bob->imageDownloaded = true;
    row->Setup(ann, 0);            // Ann's face is asked for
    EXPECT_TRUE(ann->imageDownloading);
    row->Setup(bob, 1);            // the row moves on before it comes
    Settle();
    // The second request can start only after the first answer has been handled, so frames run
    // between the two Settle calls: ten of 0.1 s.
    for (int i = 0; i < 10; ++i) Frame(0.1);
    Settle();
    EXPECT_TRUE(ann->imageDownloaded);
    ASSERT_TRUE(ann->image);
    ASSERT_TRUE(row->avatar->material());
    // This compares the texture objects themselves, so a picture that only looked alike would not
    // pass.
    EXPECT_EQ(row->avatar->material()->mainTexture(), bobFace);
    row->Setup(ann, 0);            // shown again: from the cache, with no second request
    EXPECT_EQ(row->avatar->material()->mainTexture(), ann->image);
    EXPECT_EQ(http.RequestsTo(Path("get_player_info.jsp")).size(), 1u);
}

// The inventory is empty, so the badge starts hidden and the one gift pushed through the inbox
// accounts for the whole count.
TEST_F(GiftLogTest, TheBadgeCountsAGiftTheInboxHandsOver) {
    Make(R"({"items":[],"requests":[],"receiveRequests":[]})");
    auto* entry = GameObject::Create("ShowGiftingPage");
    // The badge component needs its notif field before it starts, so the object is activated only
    // after the field is set.
    entry->SetActive(false);
    auto* badge = entry->AddComponent<ShowGiftsCount>();
    auto* notif = ChildOf(entry, "GiftsBadge");
    auto* label = LabelUnder(notif, "notif_label");
    badge->notif = notif;
    entry->SetActive(true);
    EXPECT_FALSE(notif->activeSelf());

    auto* inboxGo = GameObject::Create("InboxManager");
    // The inbox object stays inactive throughout; the test passes the frame to HandleFrame itself.
    inboxGo->SetActive(false);
    auto* inbox = inboxGo->AddComponent<InboxManager>();
    // A frame is the notification's name, a colon and a JSON body with the gift under "request".
    // No Frame or Settle follows, so the page and the badge must both be up to date when the call
    // returns.
    inbox->HandleFrame(R"(IMNewGiftReceivedNotification:{"request":{"id":8,"productID":"jetfire","from":"ann","fromName":"Ann","to":"me","toName":"Me","status":0,"time":"5"}})");
    EXPECT_TRUE(notif->activeSelf());
    EXPECT_EQ(label->text(), "1");
    EXPECT_EQ(page->totalPendingGiftsCount(), 1);

    // Writing the status is a plain assignment that tells nobody, so the event is raised by hand
    // to make the badge count again. A refused gift is no longer pending, which takes the count
    // from 1 to 0.
    page->ReceiveItems[0].status = STATUS_REFUSED;
    InboxManager::OnNewGiftRecieved.Raise(false);
    EXPECT_FALSE(notif->activeSelf());
}

} // namespace
