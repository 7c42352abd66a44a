// The stand-in's gift service on loopback: a gift bought with coins, sent with the receiver's
// inbox notice, accepted into the owned cars, refused back to the sender, expired after a week,
// and the refusals that change nothing.
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HttpPost.h"
#include "InboxPeer.h"

#include "engine/WallClock.h"
#include "social/GiftRecords.h"
#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"

namespace {

using json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kBundle = "com.tavrosk.brimhalt";
constexpr long long kStartMs = 1800000000000LL;
// Atomic because the server can read the time on its own threads while the test changes it.
std::atomic<long long> nowMs{kStartMs};

class GiftEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier test may have moved the time on, and the counter outlives the fixture.
        nowMs = kStartMs;
        // The engine's clock counts 10,000 ticks to the millisecond, hence the factor on top of
        // the fixed offset.
        engine::WallClock::SetTimeSource([] { return 621355968000000000LL + nowMs.load() * 10000; });
        devserver::DevServerOptions options;
        options.dataDir = dir.File("devserver");
        // Port 0 leaves the choice to the system; the tests ask imPort() for the one in use.
        options.imPort = 0;
        std::filesystem::create_directories(options.dataDir);
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    void TearDown() override {
        if (stand) stand->Stop();
        engine::WallClock::ResetTimeSource();
    }
    json Post(const std::string& path, const std::string& user, const Fields& fields) {
        Fields out = {{"userID", user}, {"bundle", kBundle}, {"accessToken", "t-" + user}};
        out.insert(out.end(), fields.begin(), fields.end());
        const auto reply = HttpPost(stand->port(), path, FormEncode(out));
        // Refused requests also answer 200 and carry their reason in the error field, so this
        // check holds for the bad requests too.
        EXPECT_TRUE(reply && reply->status == 200) << path;
        return json::parse(reply ? reply->body : "", nullptr, false);
    }
    // A new purse pays one gift with coins and one with gems.
    json Buy(const std::string& user, const std::string& item, bool gems = false) {
        // The item goes out twice: "jetfire" becomes the product "jqs_giftitem_jetfire" and the
        // JSON list ["jetfire"]. The server refuses a purchase when the two do not agree.
        return Post("/BrimhaltIAP/buy_with_vm.jsp", user,
                    {{"productID", "jqs_giftitem_" + item}, {"products", json::array({item}).dump()},
                     {"vmType", gems ? "gems" : "coins"}});
    }
    json Send(const std::string& from, const std::string& to, const std::string& item, const std::string& message = "hi") {
        return Post("/BrimhaltStore/gift_send.jsp", from,
                    {{"productID", item}, {"to", to}, {"message", message}, {"fromName", from + " name"}, {"toName", to + " name"}});
    }
    json Answer(const std::string& user, const std::string& id, const std::string& status) {
        return Post("/BrimhaltStore/gift_response.jsp", user, {{"giftID", id}, {"status", status}});
    }
    InventoryReply Inventory(const std::string& user) {
        const json j = Post("/BrimhaltStore/get_inventory.jsp", user, {});
        auto r = ReadIMRecord<InventoryReply>(j.dump());
        // All three lists must be present, even when empty, since the tests dereference them
        // without asking.
        EXPECT_TRUE(r && r->items && r->requests && r->receiveRequests) << j.dump();
        return r.value_or(InventoryReply{});
    }
    int Held(const std::string& user, const std::string& item) {
        // value_or gives the loop a list of its own, so the temporary reply may go.
        for (const auto& i : Inventory(user).items.value_or(std::vector<InventoryItem>{}))
            if (i.produdctID == item) return i.quantity;
        return 0;
    }
    // Gives -1 for a product missing from the list, which the tests use for "not owned"; an
    // accepted gift shows 3.
    int OwnedStatus(const std::string& user, const std::string& product) {
        const json j = Post("/BrimhaltIAP/GetListOfCars", user, {{"platform", "a"}, {"version", "3"}});
        for (const auto& p : j["Products"])
            if (p.value("ProductID", "") == product) return p.value("Status", -1);
        return -1;
    }

    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(GiftEndpointsTest, ABoughtGiftReachesTheReceiversInboxAndUnlocksTheCar) {
    RawPeer bob(stand->imPort(), "bob", "Bob");
    // Bob has to be welcomed before the gift is sent, so that his connection is there to receive
    // the notice.
    ASSERT_TRUE(bob.WaitFor("IMWelcome"));
    EXPECT_EQ(Buy("ann", "jetfire")["error"], "");
    EXPECT_EQ(Held("ann", "jetfire"), 1);

    // The part from "_#$_" on is not part of the player: the gift comes out of ann's inventory and
    // the notice names "ann".
    const json sent = Send("ann_#$_com.tavrosk.brimhalt", "bob", "jetfire");
    ASSERT_EQ(sent["error"], "");
    const int id = sent["giftID"];
    // The gift leaves the sender when it is sent, not when it is accepted.
    EXPECT_EQ(Held("ann", "jetfire"), 0);
    const auto notice = bob.WaitFor("IMNewGiftReceivedNotification");
    ASSERT_TRUE(notice);
    const auto pushed = ReadIMRecord<IMNewGiftReceivedNotification>(*notice);
    ASSERT_TRUE(pushed && pushed->request);
    EXPECT_EQ(pushed->request->id, id);
    EXPECT_EQ(pushed->request->from, "ann");
    EXPECT_EQ(pushed->request->time, std::to_string(kStartMs));

    const auto inbox = Inventory("bob");
    ASSERT_EQ(inbox.receiveRequests->size(), 1u);
    EXPECT_EQ(inbox.receiveRequests->front().status, STATUS_PENDING);
    EXPECT_EQ(Inventory("ann").requests->size(), 1u);

    const json accepted = Answer("bob", std::to_string(id), "1");
    EXPECT_EQ(accepted["error"], "");
    EXPECT_EQ(accepted["message"], "You received jetfire");
    EXPECT_EQ(OwnedStatus("bob", "jqs_jetfire"), 3);
    // A gift takes one answer, so a repeated request cannot claim it twice.
    EXPECT_EQ(Answer("bob", std::to_string(id), "1")["error"], "Gift already answered");
}

// Ann's count shows each return: 2 bought, 1 after a send, 2 after the refusal, 0 after two sends,
// 1 when the second comes back as already owned, 0 after the last send and 1 once that expires.
TEST_F(GiftEndpointsTest, RefusedOwnedAndExpiredGiftsGoBackToTheSender) {
    ASSERT_EQ(Buy("ann", "jetfirecombostyle1")["error"], "");
    ASSERT_EQ(Buy("ann", "jetfirecombostyle1", true)["error"], "");
    EXPECT_NE(Buy("ann", "jetfirecombostyle1")["error"], "");   // the purse is spent
    const int refused = Send("ann", "bob", "jetfirecombostyle1")["giftID"];
    EXPECT_EQ(Answer("bob", std::to_string(refused), "2")["error"], "");
    EXPECT_EQ(Held("ann", "jetfirecombostyle1"), 2);
    EXPECT_EQ(OwnedStatus("bob", "jqs_jetfire_combo_style1"), -1);

    const int first = Send("ann", "bob", "jetfirecombostyle1")["giftID"];
    const int second = Send("ann", "bob", "jetfirecombostyle1")["giftID"];
    EXPECT_EQ(Answer("bob", std::to_string(first), "1")["error"], "");
    EXPECT_EQ(OwnedStatus("bob", "jqs_jetfire_combo_style1"), 3);
    // Accepting a car one already has is no error to the receiver; the gift is marked as owned and
    // goes back to the sender.
    EXPECT_EQ(Answer("bob", std::to_string(second), "1")["error"], "");   // already owned
    EXPECT_EQ(Held("ann", "jetfirecombostyle1"), 1);
    // The reply is kept in a variable because a loop straight over a list inside the temporary
    // would read destroyed data.
    const auto answered = Inventory("bob");
    for (const auto& g : *answered.receiveRequests) {
        if (g.id == second) { EXPECT_EQ(g.status, STATUS_OWNED); }
    }

    const int stale = Send("ann", "bob", "jetfirecombostyle1")["giftID"];
    EXPECT_EQ(Held("ann", "jetfirecombostyle1"), 0);
    // Eight days, one more than the week a gift lasts.
    nowMs = kStartMs + 8LL * 24 * 3600 * 1000;
    const auto later = Inventory("bob");
    for (const auto& g : *later.receiveRequests) {
        if (g.id == stale) { EXPECT_EQ(g.status, STATUS_EXPIRED); }
    }
    EXPECT_EQ(Held("ann", "jetfirecombostyle1"), 1);
    EXPECT_EQ(Answer("bob", std::to_string(stale), "1")["error"], "Gift already answered");
}

TEST_F(GiftEndpointsTest, BadRequestsAreRefusedAndChangeNothing) {
    ASSERT_EQ(Buy("ann", "jetfire")["error"], "");
    // This gift stays pending with Bob as the target of the bad answers. The second one, paid with
    // gems because the coins are spent, stays with Ann so that her bad sends fail for the reason
    // named and not for lack of the item.
    const int id = Send("ann", "bob", "jetfire")["giftID"];
    ASSERT_EQ(Buy("ann", "jetfire", true)["error"], "");
    struct Case { const char* name; json reply; const char* error; };
    // The requests run in order while this table is built; the loop below only compares the
    // replies. In the first case "ann_#$_other" counts as ann herself.
    const Case cases[] = {
        {"to oneself", Send("ann", "ann_#$_other", "jetfire"), "You can not send a gift to yourself"},
        {"not held", Send("ann", "bob", "reaper"), "You do not have this item"},
        {"long message", Send("ann", "bob", "jetfire", std::string(257, 'x')), "The message is too long"},
        {"missing to", Post("/BrimhaltStore/gift_send.jsp", "ann", {{"productID", "jetfire"}}), "missing field to"},
        {"not the receiver", Answer("carl", std::to_string(id), "1"), "Gift not found"},
        {"unknown gift", Answer("bob", "999", "1"), "Gift not found"},
        {"non-decimal id", Answer("bob", "1x", "1"), "giftID and status are decimal numbers"},
        {"other status", Answer("bob", std::to_string(id), "3"), "Unknown status"},
        {"other item bought", Post("/BrimhaltIAP/buy_with_vm.jsp", "dan",
                                   {{"productID", "jqs_giftitem_jetfire"}, {"products", R"(["reaper"])"}, {"vmType", "coins"}}),
         "the purchase names products it does not include"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reply.value("error", ""), c.error);
    }
    EXPECT_EQ(Held("ann", "jetfire"), 1);
    EXPECT_EQ(Held("ann", "reaper"), 0);
    EXPECT_EQ(Held("dan", "reaper"), 0);
    // A new purse pays for just one gift in coins, so this would fail if the refused purchase had
    // taken any.
    EXPECT_EQ(Buy("dan", "jetfire")["error"], "");   // the refused purchase charged nothing
    const auto bob = Inventory("bob");
    ASSERT_EQ(bob.receiveRequests->size(), 1u);
    EXPECT_EQ(bob.receiveRequests->front().status, STATUS_PENDING);
}

} // namespace
