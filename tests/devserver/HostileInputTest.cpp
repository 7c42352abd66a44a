// Texts built to break SQL in every field of the store, name and backup pages are stored
// as they are and touch no other player; a write the disk refuses leaves nothing behind.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/RouterState.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/SocialTables.h"
#include "tools/devserver/StoreTables.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Hands requests straight to the router without a socket, so that a form can hold any bytes and
// the test can reach the database between requests. The usual path is to store a hostile text
// through one page, read it back through another and compare, with a victim set up beforehand
// whose answers must stay the same. One test instead makes SQLite refuse writes, to show that a
// request's changes go in together or not at all.
class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The register functions share one signature, so a list of pointers can put them all on
        // the same router and state.
        for (auto* add : {&devserver::RegisterStoreEndpoints, &devserver::RegisterGameDataEndpoints,
                          &devserver::RegisterPlayerEndpoints, &devserver::RegisterBackupEndpoints,
                          &devserver::RegisterClubEndpoints, &devserver::RegisterGiftEndpoints,
                          &devserver::RegisterSocialEndpoints})
            add(router, state.state);
        state.StoreDefaults();
    }
    // Returns the body alone, so the tests tell a refusal by its text and not by a status code.
    std::string Post(const std::string& path, const Fields& fields) {
        devserver::DevRequest request;
        request.method = "POST";
        request.path = path;
        request.form.fields = fields;
        return router.Handle(request).body;
    }
    // The argument other fills the fields a test does not look at, bundle and accessToken, so a
    // hostile text can go into those as well.
    std::string Buy(const std::string& user, const std::string& products, const std::string& other = "b",
                    const std::string& product = "jqs_decal_flags") {
        return Post("/BrimhaltIAP/buy_with_vm.jsp", {{"userID", user}, {"bundle", other}, {"accessToken", other},
                                                     {"productID", product}, {"products", products}, {"vmType", "coins"}});
    }
    std::string Cars(const std::string& user) {
        return Post("/BrimhaltIAP/GetListOfCars", {{"userID", user}, {"accessToken", "t"}, {"bundle", "b"}, {"platform", "a"}, {"version", "1"}});
    }
    std::string SetName(const std::string& user, const std::string& name, const std::string& other = "b") {
        return Post("/Brimhalt/update_name.jsp", {{"userID", user}, {"bundle", other}, {"name", name}, {"token", other}});
    }
    std::string Name(const std::string& user) { return Post("/Brimhalt/get_player_info.jsp", {{"userID", user}, {"bundle", "b"}, {"myID", "x"}}); }
    // The data field is itself JSON text, an object of names and values; other again fills the
    // remaining fields.
    std::string Save(const std::string& user, const std::string& data, const std::string& other = "b") {
        return Post("/BrimhaltStore/save.jsp", {{"userID", user}, {"token", other}, {"version", other}, {"bundle", other},
                                                {"store", other}, {"data", data}});
    }
    std::string Backup(const std::string& user) {
        return Post("/BrimhaltStore/get.jsp", {{"userID", user}, {"token", "t"}, {"version", "0"}, {"bundle", "b"}, {"store", "s"}});
    }
    // Everything the pages answer about a player.
    std::string Everything(const std::string& user) { return Cars(user) + Name(user) + Backup(user); }

    // Declared before the router, and so destroyed after it, because the handlers were registered
    // with this state.
    RouterState state;
    devserver::Router router;
};

TEST_F(HostileInputTest, EveryFieldIsStoredVerbatimAndNoOtherPlayerChanges) {
    ASSERT_EQ(Buy("victim", "[]"), R"({"error":"","message":"bought jqs_decal_flags"})");
    ASSERT_EQ(SetName("victim", "Victim"), R"({"Error":""})");
    ASSERT_EQ(Save("victim", R"({"a_projector": "1"})"), R"({"Error":""})");
    // The victim's cars, name and backup as one text, so that a change in any of them shows in a
    // single comparison.
    const std::string victim = Everything("victim");

    // The text with a NUL is given its length, 3 + 1 + 6 = 10, since it would otherwise end at the
    // NUL. The last one is 1,048,576 letters long, to show that nothing is cut short.
    const std::vector<std::string> hostile = {
        "x'); DROP TABLE players; --",
        "\"; DELETE FROM purses; --",
        "victim' OR '1'='1",
        "'; UPDATE purses SET coins = 0 WHERE player = 'victim'; --",
        std::string("nul\0inside", 10),
        std::string(1 << 20, 'q'),
    };
    for (const std::string& h : hostile) {
        // Keeps a megabyte of letters out of a failure message.
        const std::string shown = h.substr(0, 30);
        // Quotes and the NUL are escaped here, so the text reaches the database as a value instead
        // of breaking the JSON around it.
        const std::string asJson = nlohmann::json(h).dump();
        // The refused purchase comes first; the single product found afterwards shows that it left
        // nothing behind.
        EXPECT_EQ(Buy(h, "[" + asJson + "]", h), R"({"error":"the purchase names products it does not include"})") << shown;
        EXPECT_EQ(Buy(h, "[]", h), R"({"error":"","message":"bought jqs_decal_flags"})") << shown;
        const auto cars = nlohmann::json::parse(Cars(h));
        ASSERT_EQ(cars["Products"].size(), 1u) << shown;
        EXPECT_EQ(cars["Products"][0]["ProductID"], "jqs_decal_flags") << shown;

        EXPECT_EQ(SetName(h, h, h), R"({"Error":""})") << shown;
        EXPECT_EQ(nlohmann::json::parse(Name(h))["name"], h) << shown;

        // The text serves as both key and value, so both columns are tried.
        EXPECT_EQ(Save(h, "{" + asJson + ": " + asJson + "}", h), R"({"Error":""})") << shown;
        EXPECT_EQ(nlohmann::json::parse(Backup(h))["Data"][h], h) << shown;

        EXPECT_EQ(Buy("victim", "[]", h).find("error\":\"\""), std::string::npos) << "the victim owns it already";
        // The byte 0xff cannot occur in UTF-8, so the rename is refused and the victim keeps the
        // old name.
        EXPECT_EQ(SetName("victim", h + "\xff", h), R"({"Error":"the name is not UTF-8 text"})") << shown;
        EXPECT_EQ(Everything("victim"), victim) << shown;
    }
}

TEST_F(HostileInputTest, AWriteTheDatabaseRefusesRollsTheWholeRequestBack) {
    ASSERT_EQ(Save("p1", R"({"a_projector": "1"})"), R"({"Error":""})");
    // An empty initialiser gives the default purse, with the 500 coins checked at the end. So p1
    // has a purse row to change, while p2 has none and would need a new one.
    ASSERT_TRUE(state.db.Write([&] { return devserver::PutPurse(state.db, "p1", {}); }));
    const std::string before = Everything("p1");
    // A product whose id is too large for the pages left, sold by the price list.
    const std::string bulky = std::string(200000, 'z');
    // The price of 10 coins is well within a purse of 500, so the purchase gets as far as being
    // stored and fails there.
    std::ofstream(state.files.PathOf("store_prices.json"))
        << nlohmann::json{{"prices", {{{"productId", bulky}, {"coins", 10}, {"gems", 0}}}}}.dump();
    // Each fault comes with the SQL that undoes it, because both rounds use the same database.
    // SQLite does not shrink a file to meet a page limit, so a limit of 1 simply stops it from
    // growing. The triggers let the earlier writes of a request through and refuse a later one,
    // which a missing rollback would leave half done.
    const struct {
        const char* fault;
        const char* mend;
    } faults[] = {
        // The disk is full: no page may be added.
        {"PRAGMA max_page_count = 1", "PRAGMA max_page_count = 1073741823"},
        // A later write of a request fails after the first went in.
        {"CREATE TEMP TRIGGER refuse BEFORE INSERT ON owned_products BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TEMP TRIGGER refuse2 BEFORE INSERT ON backup_pairs WHEN NEW.key = 'second' BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "DROP TRIGGER refuse; DROP TRIGGER refuse2"},
    };
    for (const auto& f : faults) {
        ASSERT_TRUE(state.db.Exec(f.fault)) << f.fault;
        EXPECT_EQ(Buy("p1", "", "b", bulky), R"({"error":"cannot store the purchase"})") << f.fault;
        EXPECT_EQ(Buy("p2", "", "b", bulky), R"({"error":"cannot store the purchase"})") << f.fault;
        // In the second round the pair "first" goes in before "second" is refused, so it has to be
        // taken out again.
        EXPECT_EQ(Save("p1", "{\"first\": \"" + std::string(200000, 'v') + "\", \"second\": \"2\"}"),
                  R"({"Error":"cannot store the pairs"})")
            << f.fault;
        // Undone before the checks, so that they read through a working database.
        ASSERT_TRUE(state.db.Exec(f.mend));
        EXPECT_EQ(Everything("p1"), before) << f.fault;
        // 500 and not 490: the charge went back together with the product.
        EXPECT_EQ(devserver::FindPurse(state.db, "p1")->Coins, 500) << f.fault;
        // The purse a new buyer would have been given must not stay behind either.
        EXPECT_FALSE(devserver::FindPurse(state.db, "p2")) << f.fault;
    }
}

// The club forms: hostile names, titles, passwords and search texts are kept as text and
// reach no other club.
TEST_F(HostileInputTest, ClubFormsStoreHostileTextsAsTheyAre) {
    const auto club = [&](const std::string& user, const std::string& name, const std::string& text) {
        return nlohmann::json::parse(Post("/BrimhaltIAP/club_create.jsp",
                                          {{"userID", user}, {"accessToken", "t"}, {"name", name}, {"title", text},
                                           {"description", text}, {"isPublic", "True"}, {"bundle", "b"}}));
    };
    const auto search = [&](const std::string& text) {
        return nlohmann::json::parse(
            Post("/BrimhaltIAP/club_search_2.jsp", {{"userID", "x"}, {"accessToken", "t"}, {"txtSearch", text}, {"bundle", "b"}}));
    };
    ASSERT_EQ(club("victim", "Victims", "plain")["error"], "");
    // "%" and "_" are wildcards in an SQL LIKE, so a search that passed them on unescaped would
    // find every club, the victim's included.
    const std::vector<std::string> hostile = {"x'); DROP TABLE clubs; --", "' OR '1'='1", "%", "_", "\%'--"};
    int n = 0;
    for (const std::string& h : hostile) {
        SCOPED_TRACE(h);
        // The number keeps the names apart, and only 20 characters of the text go into the name;
        // the title carries all of it.
        const std::string name = "c" + std::to_string(++n) + h.substr(0, 20);
        const auto made = club("p" + std::to_string(n), name, h);
        ASSERT_EQ(made["error"], "");
        EXPECT_EQ(made["club"]["club_info"]["title"], h);
        const auto found = search(h);
        // Checked inside the loop, before the later clubs exist, because the last text contains a
        // "%" too and would add a second hit to the search for "%".
        ASSERT_EQ(found["driftClubs"].size(), 1u);
        EXPECT_EQ(found["driftClubs"][0]["club"]["name"], name);
        const auto join = nlohmann::json::parse(Post("/BrimhaltIAP/club_join.jsp",
                                                     {{"userID", h}, {"accessToken", "t"}, {"club", h}, {"bundle", "b"}}));
        // No club has the bare text as its name, so a match here would mean that the text had
        // worked as a condition.
        EXPECT_EQ(join["error"], "No such club");
        // A player who runs one club tries to remove a member of another; the victim's club must
        // still count 1 at the end.
        const auto kick = nlohmann::json::parse(Post("/BrimhaltIAP/club_kick.jsp",
            {{"userID", "p" + std::to_string(n)}, {"accessToken", "t"}, {"memberIDs", "[\"victim\"]"}, {"bundle", "b"}}));
        EXPECT_NE(kick["error"], "");
    }
    EXPECT_EQ(search("Victims")["driftClubs"][0]["count"], 1);
    // An empty search lists every club: the five hostile ones and the victim's make 6.
    EXPECT_EQ(search("")["driftClubs"].size(), hostile.size() + 1);
}

TEST_F(HostileInputTest, GiftFormsStoreHostileTextsAsTheyAre) {
    const auto gift = [&](const std::string& page, const std::string& user, Fields fields) {
        // The common fields go in front of those the caller gives.
        fields.insert(fields.begin(), {{"userID", user}, {"bundle", "b"}, {"accessToken", "t"}});
        return nlohmann::json::parse(Post("/BrimhaltStore/" + page, fields));
    };
    const auto inventory = [&](const std::string& user) { return gift("get_inventory.jsp", user, {}); };
    // The victim holds a gift of its own, so that there is something to lose.
    ASSERT_EQ(nlohmann::json::parse(Buy("victim", R"(["jetfire"])", "b", "jqs_giftitem_jetfire"))["error"], "");
    const std::string victimBefore = inventory("victim").dump();
    const std::vector<std::string> hostile = {"x'); DROP TABLE gifts; --", "' OR '1'='1", "%", "victim' --"};
    int n = 0;
    for (const std::string& h : hostile) {
        SCOPED_TRACE(h);
        // A new sender each round, as each needs a purse that can still pay for a gift.
        const std::string sender = "s" + std::to_string(++n);
        ASSERT_EQ(nlohmann::json::parse(Buy(sender, R"(["jetfire"])", "b", "jqs_giftitem_jetfire"))["error"], "");
        // The hostile text is the receiver's id as well as the message and both names, so the
        // inventory below is looked up by it. Exactly one gift may come back, even for "%".
        const auto sent = gift("gift_send.jsp", sender, {{"productID", "jetfire"}, {"to", h}, {"message", h},
                                                         {"fromName", h}, {"toName", h}});
        ASSERT_EQ(sent["error"], "");
        const auto got = inventory(h)["receiveRequests"];
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["message"], h);
        EXPECT_EQ(got[0]["fromName"], h);
        // Must be refused as a whole; reading only the leading 1 would pick out a real gift.
        EXPECT_NE(gift("gift_response.jsp", h, {{"giftID", "1 OR 1=1"}, {"status", "1"}})["error"], "");
        // Here the gift is real and waiting for this receiver, so the hostile status alone causes
        // the refusal.
        EXPECT_NE(gift("gift_response.jsp", h, {{"giftID", std::to_string(sent["giftID"].get<int>())}, {"status", h}})["error"], "");
        // Addressed to the victim with an item the sender does not hold, so nothing may appear in
        // the victim's inventory.
        EXPECT_NE(gift("gift_send.jsp", sender, {{"productID", h}, {"to", "victim"}, {"message", ""}, {"fromName", ""},
                                                 {"toName", ""}})["error"], "");
    }
    EXPECT_EQ(inventory("victim").dump(), victimBefore);
}

TEST_F(HostileInputTest, SocialFormsStoreHostileTextsAsTheyAreAndTouchNoOtherAccount) {
    const auto victim = nlohmann::json::parse(Post("/BrimhaltSocial/login", {{"name", "Victim"}, {"device", "victim-device"}}));
    const std::string victimToken = victim["access_token"];
    // The victim's score of 10 is what the third hostile text tries to set to 0.
    Post("/BrimhaltSocial/me/scores", {{"score", "10"}, {"access_token", victimToken}});
    const std::vector<std::string> hostile = {"x'); DROP TABLE social_accounts; --", "Victim' OR '1'='1",
                                              "'; UPDATE social_accounts SET score = 0; --"};
    int n = 0;
    for (const std::string& h : hostile) {
        // Each login uses a device of its own, such as "hostile-1", which keeps the accounts apart
        // even from the victim's similar name.
        const auto login = nlohmann::json::parse(Post("/BrimhaltSocial/login", {{"name", h}, {"device", "hostile-" + std::to_string(++n)}}));
        ASSERT_TRUE(login.contains("access_token")) << h;
        EXPECT_EQ(login["name"], h);
        const std::string token = login["access_token"];
        const auto invite = nlohmann::json::parse(Post("/BrimhaltSocial/apprequests",
                                                       {{"message", h}, {"title", h}, {"data", h}, {"to", ""}, {"access_token", token}}));
        // With no receivers the reply lists none, yet the request is stored, as the count after
        // the loop shows.
        EXPECT_TRUE(invite["to"].empty()) << h;
        // The score is refused as text, so these accounts stay without one and the victim is the
        // only scored account below.
        EXPECT_NE(Post("/BrimhaltSocial/me/scores", {{"score", h}, {"access_token", token}}).find("bad score"), std::string::npos);
    }
    std::vector<devserver::SocialRequest> stored;
    std::vector<devserver::SocialAccount> scored;
    state.db.Read([&] {
        // The limit of 10 is above the three requests sent, so an extra row would show in the size
        // check.
        stored = devserver::RecentSocialRequests(state.db, 10);
        scored = devserver::ScoredSocialAccounts(state.db);
        return true;
    });
    ASSERT_EQ(stored.size(), hostile.size());
    // The newest request comes first, so the front one carries the last text sent.
    EXPECT_EQ(stored[0].message, hostile.back());
    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(scored[0].name, "Victim");
    EXPECT_EQ(scored[0].score, 10);
}

} // namespace
