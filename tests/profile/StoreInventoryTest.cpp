// The owned-items inventory: the refresh merge, its faults, the stored document per user id
// and the look-ups by product id.
#include "StoreFixture.h"
#include "core/GameConfig.h"

using namespace storetest;

namespace {

// The struct's own order is id, message, status, so the arguments are swapped here to let the
// tests leave out the message.
std::shared_ptr<InAppRecieptV1> Entry(const std::string& id, int status, const std::string& message = "") {
    return std::make_shared<InAppRecieptV1>(InAppRecieptV1{id, message, status});
}

// Flattens entries to text such as "jqs_jetfire:1:ok". The documents hold shared pointers, which
// would compare by address and not by content.
std::vector<std::string> Described(const InAppReciepts& doc) {
    std::vector<std::string> out;
    for (const auto& e : doc.Reciepts) out.push_back(e->ProductID + ":" + std::to_string(e->Status) + ":" + e->Message);
    return out;
}

// Status 0 is pending, 1 owned, 2 refused and 3 gift. The merge drops local owned and gift entries
// and takes them anew from the reply, keeps refused ones, and replaces a pending one only when the
// reply has the same id with status 1. A pending entry whose message is "Canceled Or Refunded" is
// kept even then.
TEST(StoreInventoryMerge, TheServerRenewsOwnedAndGiftEntriesAndConfirmsPendingOnes) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<InAppRecieptV1>> local;
        std::vector<InAppRecieptV1> reply;
        std::vector<std::string> expected;
    };
    // In the fourth case the reply names only jqs_wheel_7, so the gift jqs_lunchbox and the owned
    // jqs_reaper both go, jqs_beast stays as refused, and the wheel is appended. In the last,
    // "JQS_DROID" does not confirm the pending "jqs_droid" but becomes an entry of its own.
    const std::vector<Case> cases = {
        {"a pending entry is confirmed", {Entry("jqs_jetfire", 0, "wait")}, {{"jqs_jetfire", "ok", 1}}, {"jqs_jetfire:1:ok"}},
        {"a refunded pending entry stays", {Entry("jqs_jetfire", 0, "Canceled Or Refunded")}, {{"jqs_jetfire", "ok", 1}},
         {"jqs_jetfire:0:Canceled Or Refunded"}},
        {"a pending entry the server refuses stays", {Entry("jqs_jetfire", 0, "wait")}, {{"jqs_jetfire", "no", 2}},
         {"jqs_jetfire:0:wait"}},
        {"a gift the server no longer lists goes, a refused entry stays",
         {Entry("jqs_lunchbox", 3), Entry("jqs_beast", 2, "bad"), Entry("jqs_reaper", 1)}, {{"jqs_wheel_7", "", 1}},
         {"jqs_beast:2:bad", "jqs_wheel_7:1:"}},
        {"new entries are appended in reply order, ids compared exactly",
         {Entry("jqs_droid", 0)}, {{"jqs_wheel_9", "a", 1}, {"JQS_DROID", "b", 1}, {"jqs_gift", "c", 3}},
         {"jqs_droid:0:", "jqs_wheel_9:1:a", "JQS_DROID:1:b", "jqs_gift:3:c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const, so the merge gets its own list, though the entries in it are still
        // the table's shared objects.
        InAppReciepts local{c.local};
        EXPECT_EQ(Described(MergeVerifiedProducts(local, c.reply)), c.expected);
    }
}

TEST(StoreInventoryText, TheDocumentReadsBackAndShapesThatDoNotFitAreRefused) {
    InAppReciepts doc{{Entry("jqs_jetfire", 1, "ok \xe2\x9c\x93"), Entry("jqs_props_cap_1", 3)}};
    const auto back = InAppRecieptsText::ReadReciepts(InAppRecieptsText::Write(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(Described(*back), Described(doc));
    // Pins the stored form: keys in alphabetical order, no spaces, and the check mark as plain
    // UTF-8 instead of an escape.
    EXPECT_EQ(InAppRecieptsText::Write(doc),
              R"({"Reciepts":[{"Message":"ok ✓","ProductID":"jqs_jetfire","Status":1},{"Message":"","ProductID":"jqs_props_cap_1","Status":3}]})");
    LogCapture quiet;
    // The last two show that Status is neither converted from a string nor wrapped: 2147483648 is
    // one more than a 32-bit int can hold.
    for (const char* bad : {"", "[]", "not json", R"({"Reciepts":{}})", R"({"Reciepts":[1]})",
                            R"({"Reciepts":[{"Status":"1"}]})", R"({"Reciepts":[{"Status":2147483648}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InAppRecieptsText::ReadReciepts(bad));
    }
    // Null Products reads as an empty list and is not refused, unlike the misshapen documents
    // above.
    const auto empty = InAppRecieptsText::ReadVerificationReply(R"({"Error":"","Products":null})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Products.empty());
}

class StoreInventory : public StoreFixture {
protected:
    std::string Stored(const std::string& id) {
        return PlayerPrefsWrapper::GetStringFromProfile(id, InAppRecieptManager::RecieptsKey(id), "<none>");
    }
    // Writes past the component, so call it before the store has cached that user's document. The
    // overload would hide the fixture's Store() accessor, which the using-declaration below brings
    // back.
    void Store(const std::string& id, const InAppReciepts& doc) {
        PlayerPrefsWrapper::SetStringToProfile(id, InAppRecieptManager::RecieptsKey(id), InAppRecieptsText::Write(doc));
    }
    // One refresh; the number of completions it raised.
    int Refresh() {
        int completed = 0;
        // The delegate refers to a local counter, so it has to be cleared before this method
        // returns.
        InAppRecieptManager::setListOfProductsCompletedDelegate([&completed] { ++completed; });
        Store().StartRoutine(Store().GetListOfCars());
        EXPECT_TRUE(Until([&] { return completed > 0; }));
        // Two more frames give a second, unwanted completion the chance to be counted.
        Frames(2);
        InAppRecieptManager::setListOfProductsCompletedDelegate(nullptr);
        return completed;
    }
    using StoreFixture::Store;
};

TEST_F(StoreInventory, AGoodRefreshIsMergedAndSavedUnderTheUsersKey) {
    Store(userId, InAppReciepts{{Entry("jqs_jetfire", 0, "wait"), Entry("jqs_lunchbox", 3), Entry("jqs_beast", 2)}});
    StartStore();
    server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(
        R"({"Error":"","Products":[{"ProductID":"jqs_jetfire","Message":"ok","Status":1,"Other":"x"},{"ProductID":"jqs_wheel_7","Message":"","Status":1}]})"));
    EXPECT_EQ(Refresh(), 1);
    const auto doc = InAppRecieptsText::ReadReciepts(Stored(userId));
    ASSERT_TRUE(doc);
    EXPECT_EQ(Described(*doc), (std::vector<std::string>{"jqs_jetfire:1:ok", "jqs_beast:2:", "jqs_wheel_7:1:"}));
    // The counts describe the inventory as it was before the merge: jqs_jetfire pending, jqs_beast
    // refused, jqs_lunchbox a gift.
    EXPECT_EQ(server.RequestsTo(StorePath("GetListOfCars")).at(0).Field("log"), "owned 0, pending 1, refused 1, gift 1");
    const auto verified = Store().GetVerifiedReciepts();
    ASSERT_TRUE(verified);
    EXPECT_EQ(Described(*verified), (std::vector<std::string>{"jqs_jetfire:1:ok", "jqs_wheel_7:1:"}));
    EXPECT_EQ(log.CountContaining("---- Calling GetListofCars for uID ---" + userId), 1u);
    // The user id may appear in the log, the token may not.
    EXPECT_EQ(log.CountContaining(kToken), 0u);
}

TEST_F(StoreInventory, ARefreshThatFailsLeavesTheStoredTextAndStillCompletesOnce) {
    Store(userId, InAppReciepts{{Entry("jqs_reaper", 1, "mine")}});
    StartStore();
    const std::string before = Stored(userId);
    // Merging an empty list would drop the owned jqs_reaper, so the first two replies show that
    // such a reply is not merged at all. The third has a usable product beside its error, and the
    // error wins. The fourth has a number where the id should be a string.
    std::vector<std::function<void()>> replies = {
        [&] { server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Error":"","Products":[]})")); },
        [&] { server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Error":"","Products":null})")); },
        [&] { server.On(StorePath("GetListOfCars"),
                        LoopbackReply::Ok(R"({"Error":"denied","Products":[{"ProductID":"x","Status":1}]})")); },
        [&] { server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Products":[{"ProductID":5}]})")); },
    };
    // fault is captured by value because the lambdas run after this loop has ended.
    for (Fault fault : AllFaults()) replies.push_back([this, fault] { Inject(fault, "GetListOfCars"); });
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        // Undoes the closed port left by Fault::Down, which would otherwise make the later cases
        // fail for the wrong reason.
        PointAtServer();
        replies[i]();
        EXPECT_EQ(Refresh(), 1);
        EXPECT_EQ(Stored(userId), before);
    }
    EXPECT_EQ(log.CountContaining("GetListOfCars : denied"), 1u);
}

TEST_F(StoreInventory, EachUserIdHasItsOwnDocumentAndAnIdChangeReloadsTheCache) {
    // Pending and refused entries survive a merge, so if the cache were carried over to player2
    // both would turn up in that player's saved document.
    Store(userId, InAppReciepts{{Entry("jqs_jetfire", 0, "wait"), Entry("jqs_beast", 2)}});
    StartStore();
    // This look-up fills the cache under the first id, which the change of id then has to replace.
    ASSERT_TRUE(Store().GetPurchasedItemByKey("jqs_jetfire"));
    // Another player signs in: none of the first player's entries reach the new key.
    ConfigFile::SetUserId("player2");
    PlayerPrefsWrapper::SelectProfile("player2");
    EXPECT_FALSE(Store().GetPurchasedItemByKey("jqs_jetfire"));
    server.On(StorePath("GetListOfCars"), LoopbackReply::Ok(R"({"Error":"","Products":[{"ProductID":"jqs_droid","Status":1}]})"));
    EXPECT_EQ(Refresh(), 1);
    const auto second = InAppRecieptsText::ReadReciepts(Stored("player2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(Described(*second), (std::vector<std::string>{"jqs_droid:1:"}));
    EXPECT_EQ(server.RequestsTo(StorePath("GetListOfCars")).at(0).Field("userID"), "player2");
    EXPECT_EQ(server.RequestsTo(StorePath("GetListOfCars")).at(0).Field("log"), "owned 0, pending 0, refused 0, gift 0");
    // Back to the first player: that document again.
    ConfigFile::SetUserId(userId);
    // The selected profile is still player2 here, so the document must be chosen by the user id
    // alone.
    EXPECT_TRUE(Store().GetPurchasedItemByKey("jqs_jetfire"));
    EXPECT_FALSE(Store().GetPurchasedItemByKey("jqs_droid"));
}

TEST_F(StoreInventory, RemoveKeepsTheCacheAndAnUnreadableDocumentGivesNone) {
    Store(userId, InAppReciepts{{Entry("jqs_jetfire", 1)}});
    StartStore();
    Store().RemoveReciepts();
    EXPECT_EQ(Stored(userId), "");
    ASSERT_TRUE(Store().GetPurchasedReciepts());
    EXPECT_EQ(Store().GetPurchasedReciepts()->Reciepts.size(), 1u);
    // Copies share their entries.
    auto copy = Store().GetPurchasedReciepts();
    copy->Reciepts.clear();
    EXPECT_EQ(Store().GetPurchasedReciepts()->Reciepts.size(), 1u);
    // Compares addresses: the list is copied but the entry is the same object, so a change made to
    // an entry through a copy reaches the cache.
    EXPECT_EQ(Store().GetPurchasedReciepts()->Reciepts[0], Store().GetPurchasedItemByKey("jqs_jetfire"));

    PlayerPrefsWrapper::SetStringToProfile("player3", InAppRecieptManager::RecieptsKey("player3"), "{broken");
    ConfigFile::SetUserId("player3");
    EXPECT_FALSE(Store().GetPurchasedReciepts());
    EXPECT_FALSE(Store().GetVerifiedReciepts());
    EXPECT_GE(log.CountContaining("GetPurchaseReciepts : NULL "), 2u);
    EXPECT_EQ(Refresh(), 1);   // a refresh that cannot load the inventory still completes
    EXPECT_EQ(Stored("player3"), "{broken");
}

TEST_F(StoreInventory, LookUpsIgnoreCaseAndTheSiblingBuildAddsItsPrefix) {
    Store(userId, InAppReciepts{{Entry("jqs_jetfire", 1), Entry("HVN_jqs_beast", 1)}});
    StartStore();
    ASSERT_TRUE(Store().GetPurchasedItemByKey("JQS_JETFIRE"));
    EXPECT_EQ(Store().GetPurchasedItemByKey("JQS_JETFIRE")->ProductID, "jqs_jetfire");
    EXPECT_FALSE(Store().GetPurchasedItemByKey(""));
    EXPECT_EQ(log.CountContaining("GetPurchasedItemByKey p_id is coming null.... yyy"), 1u);
    // The stored "HVN_jqs_beast" must not match on a part of its name. Once the sibling's bundle
    // identifier is set, "jqs_beast" is looked up as "HVN_jqs_beast" and found, while
    // "jqs_jetfire" gains the same prefix and is no longer found.
    EXPECT_FALSE(Store().GetPurchasedItemByKey("jqs_beast"));
    auto sibling = std::make_shared<GameConfig>();
    sibling->mBundleIdentifier = "com.tavrosk.helvane";
    GameConfig::instance = sibling;
    EXPECT_TRUE(Store().GetPurchasedItemByKey("jqs_beast"));
    EXPECT_FALSE(Store().GetPurchasedItemByKey("jqs_jetfire"));
    // The instance is static and would stay the sibling's for later tests. The checks above are
    // EXPECTs, so a failed one still gets here.
    GameConfig::Reset();
}

} // namespace
