// The stand-in's reward and offer pages on loopback: pending rewards, claims, the daily
// experience standing, the return reward and the offers, on a clock the test sets.
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HttpPost.h"

#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "support/TempDir.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/StoreTables.h"

namespace {

using json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// One day is 86,400,000 ms. Adding it to nowMs moves the clock to the same hour of the next UTC
// day.
constexpr long long kDayMs = 24LL * 3600 * 1000;
// 2026-03-10 12:00 UTC.
constexpr long long kStartMs = 1773144000000LL;

// Posts forms to a real DevServer on loopback and checks the JSON it answers. Start launches the
// server on a temporary data folder; Rewards, Claim and DailyXp are thin wrappers over Post, and
// PurseOf looks past the pages into the server's database to see what was really credited. Time
// comes from nowMs, so a test steps from day to day by adding to it.
class RewardEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        nowMs = kStartMs;
        // A tick is 100 ns, so a millisecond is 10,000 of them, and EpochTicks shifts the 1970
        // start to the tick count's own. nowMs is atomic because the test changes it while the
        // server runs.
        engine::WallClock::SetTimeSource([this] { return nowMs.load() * 10'000 + engine::DateTime::EpochTicks; });
    }
    void TearDown() override {
        // The server stops before the real clock returns, so it never sees the time jump.
        if (stand) stand->Stop();
        engine::WallClock::ResetTimeSource();
    }
    // Empty reward and offer files before the start give a new player nothing.
    void Start(bool defaults = true) {
        const std::string data = dir.File("devserver");
        std::filesystem::create_directories(data);
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete on disk before the server starts.
        if (!defaults)
            for (const char* name : {"rewards_defaults.json", "offers.json"}) std::ofstream(data + "/" + name) << "{}\n";
        devserver::DevServerOptions options;
        options.dataDir = data;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    // Parses only the first line of the body: without a newline, find gives npos and substr takes
    // it all. Text that is not JSON, or no reply at all, gives a discarded value instead of an
    // exception, and a bad status fails the test under the page's name.
    json Post(const std::string& page, const Fields& fields) {
        const auto reply = HttpPost(stand->port(), page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page;
        return json::parse(reply ? reply->body.substr(0, reply->body.find('\n')) : "", nullptr, false);
    }
    json Rewards(const std::string& user = "p1") {
        return Post("/BrimhaltIAP/get_rewards.jsp", {{"userID", user}, {"accessToken", "t"}, {"bundleVersion", "1.0"},
                                                     {"bundleVersionCode", "3"}, {"bundle", "b"}});
    }
    // ids and products are JSON lists passed as text, with one chosen product for each reward id,
    // such as "[3]" with ["coins_50"]. They stay plain strings so that malformed lists can be sent
    // as well.
    json Claim(const std::string& ids, const std::string& products, const std::string& user = "p1") {
        return Post("/BrimhaltIAP/claim_reward.jsp", {{"userID", user}, {"accessToken", "t"}, {"bundle", "b"},
                                                      {"competitionIDs", ids}, {"products", products}, {"version", "2"}});
    }
    // The checker and the overlay ask the same page; only the checker sends a version. The
    // overlay's request is the one that takes the day's experience.
    json DailyXp(bool checker, const std::string& user = "p1") {
        Fields form = {{"userID", user}, {"accessToken", "t"}, {"bundle", "b"}};
        if (checker) form.emplace_back("version", "2");
        return Post("/Brimhalt/get_daily_xp.jsp", form);
    }
    // The id of the first pending reward of that type.
    static int IdOf(const json& rewards, const std::string& type) {
        for (const auto& r : rewards["WinRewards"])
            if (r["Type"] == type) return r["ID"].get<int>();
        // Tells the caller that no pending reward has the type.
        return -1;
    }
    // Opens the test's own connection to the running server's database on first use and keeps it
    // for later calls. The path has to match the data folder used in Start.
    devserver::Database& Stored() {
        std::string error;
        if (!db.IsOpen()) {
            EXPECT_TRUE(db.Open(dir.File("devserver") + "/devserver.sqlite", error)) << error;
        }
        return db;
    }
    // A player with no stored purse reads as a default Purse, so comparing with Purse{} holds
    // whether or not a row exists.
    devserver::Purse PurseOf(const std::string& user) {
        devserver::Purse purse;
        Stored().Read([&] {
            purse = devserver::FindPurse(db, user).value_or(devserver::Purse{});
            return true;
        });
        return purse;
    }

    std::atomic<long long> nowMs{kStartMs};
    // Declared before stand and db, so both are gone before the folder is deleted.
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    devserver::Database db;
};

TEST_F(RewardEndpointsTest, ANewPlayersDefaultsComeOnceAndADailyRewardJoinsEachUtcDay) {
    Start();
    const json first = Rewards();
    ASSERT_EQ(first["Error"], "");
    std::vector<std::string> types;
    for (const auto& r : first["WinRewards"]) types.push_back(r["Type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"Daily", "JQLevelUpReward", "ClubOwn", "ClubMemberDaily", "Weekly", "JQDailyReward"}));
    // The daily reward comes last in the list, and its Message is the day's number as text.
    const auto& daily = first["WinRewards"].back();
    EXPECT_EQ(daily["Message"], "1");
    EXPECT_EQ(daily["Rewards"], json::array({"coins_10"}));   // the scoring table's first day
    // The token sent is the single letter t, so the search includes the quotes; a bare t would
    // match inside ordinary words.
    EXPECT_FALSE(first.dump().find("\"t\"") != std::string::npos) << "the token never comes back";
    EXPECT_EQ(Rewards(), first) << "the same day adds nothing";

    // The first day's reward was not claimed and stays pending, so the list grows from 6 to 7
    // instead of swapping one daily reward for the next.
    nowMs += kDayMs;
    const json second = Rewards();
    ASSERT_EQ(second["WinRewards"].size(), first["WinRewards"].size() + 1);
    EXPECT_EQ(second["WinRewards"].back()["Message"], "2");
    EXPECT_EQ(second["WinRewards"].back()["Rewards"], json::array({"coins_20"}));
    // p2 asks for the first time on the second day and still gets six, so a player's defaults do
    // not depend on what others were given.
    EXPECT_EQ(Rewards("p2")["WinRewards"].size(), 6u) << "each player gets the defaults once";
}

TEST_F(RewardEndpointsTest, RefusedClaimsChangeNothing) {
    Start();
    // The whole pending list is kept, to be compared once every refusal is through.
    const json before = Rewards();
    const int daily = IdOf(before, "Daily");
    const int level = IdOf(before, "JQLevelUpReward");
    const std::string one = "[" + std::to_string(daily) + "]";
    struct Case {
        const char* name;
        std::string ids, products, user;
    };
    // The cases lean on p1's real ids. The second sends a right id and product as the wrong
    // player, and the last gives two products for its two ids, so the counts agree and the
    // repeated id is what stands out.
    const Case cases[] = {
        {"an id that is not pending", "[99999]", R"(["coins_50"])", "p1"},
        {"another player's reward", one, R"(["coins_50"])", "p2"},
        {"a product the reward does not offer", one, R"(["coins_5000"])", "p1"},
        {"fewer products than ids", "[" + std::to_string(daily) + "," + std::to_string(level) + "]", R"(["coins_50"])", "p1"},
        {"ids that are not a list", "12", R"(["coins_50"])", "p1"},
        {"ids that are not whole numbers", R"(["a"])", R"(["coins_50"])", "p1"},
        {"products that are not texts", one, "[5]", "p1"},
        {"one id twice", "[" + std::to_string(daily) + "," + std::to_string(daily) + "]", R"(["coins_50","gems_5"])", "p1"},
    };
    for (const auto& c : cases) {
        // The fallbacks are chosen to fail: without an Error the value is "", and without a
        // Message it is "?". A refusal must therefore carry both keys, with Message empty.
        const json reply = Claim(c.ids, c.products, c.user);
        EXPECT_NE(reply.value("Error", ""), "") << c.name;
        EXPECT_EQ(reply.value("Message", "?"), "") << c.name;
    }
    // Leaves out competitionIDs and products altogether, where the cases above sent bad ones.
    const json missing = Post("/BrimhaltIAP/claim_reward.jsp", {{"userID", "p1"}, {"accessToken", "t"}, {"bundle", "b"}});
    EXPECT_NE(missing.value("Error", ""), "");
    EXPECT_EQ(Rewards(), before);
    EXPECT_EQ(PurseOf("p1").Coins, devserver::Purse{}.Coins);
}

TEST_F(RewardEndpointsTest, AGoodClaimCreditsOnceByKindAndOwnsTheRest) {
    Start();
    const json pending = Rewards();
    const std::string daily = "[" + std::to_string(IdOf(pending, "Daily")) + "]";
    EXPECT_EQ(Claim(daily, R"(["COINS_50"])")["Error"], "") << "products match ignoring case";
    // A new purse holds 500 coins, and coins_50 adds 50.
    EXPECT_EQ(PurseOf("p1").Coins, 550);
    EXPECT_NE(Claim(daily, R"(["coins_50"])")["Error"], "") << "a claimed id is refused";
    // Still 550, so the second claim was refused before anything was credited.
    EXPECT_EQ(PurseOf("p1").Coins, 550);

    // Both club rewards at once, as the game sends a merged group.
    const std::string clubs = "[" + std::to_string(IdOf(pending, "ClubOwn")) + "," + std::to_string(IdOf(pending, "ClubMemberDaily")) + "]";
    // Two ids and two products in a single claim. The number after the underscore is the amount,
    // so nos_5 adds 5 and smoke_2 adds 2.
    EXPECT_EQ(Claim(clubs, R"(["nos_5","smoke_2"])")["Error"], "");
    EXPECT_EQ(PurseOf("p1").Nos, 5);
    EXPECT_EQ(PurseOf("p1").Smoke, 2);

    // The weekly reward was given on the first day and can still be claimed under the same id a
    // day later.
    nowMs += kDayMs;
    const std::string weekly = "[" + std::to_string(IdOf(pending, "Weekly")) + "]";
    EXPECT_EQ(Claim(weekly, R"(["smoke_3"])")["Error"], "");
    // The 2 from the club claim and the 3 from smoke_3 add up.
    EXPECT_EQ(PurseOf("p1").Smoke, 5);
    std::vector<std::string> left;
    const json after = Rewards();
    for (const auto& r : after["WinRewards"]) left.push_back(r["Type"]);
    // Of the first six, Daily, both club rewards and Weekly are claimed, which leaves two. The
    // second JQDailyReward came with the day's change.
    EXPECT_EQ(left, (std::vector<std::string>{"JQLevelUpReward", "JQDailyReward", "JQDailyReward"}));
}

TEST_F(RewardEndpointsTest, ACarRewardIsOwnedAfterItsClaim) {
    Start();
    const json pending = Rewards();
    // The Daily reward offers a choice: other tests take coins_50 from this type, and this one
    // takes a car.
    EXPECT_EQ(Claim("[" + std::to_string(IdOf(pending, "Daily")) + "]", R"(["jqs_reaper"])")["Error"], "");
    const auto list = Post("/BrimhaltIAP/GetListOfCars", {{"userID", "p1"}, {"accessToken", "t"}, {"bundle", "b"}, {"platform", "a"}, {"version", "3"}});
    ASSERT_EQ(list["Products"].size(), 1u);
    EXPECT_EQ(list["Products"][0]["ProductID"], "jqs_reaper");
    // A car is owned, not counted, so the coins stay at the starting amount.
    EXPECT_EQ(PurseOf("p1").Coins, devserver::Purse{}.Coins);
}

TEST_F(RewardEndpointsTest, DailyExperienceGoesOncePerUtcDayToTheOverlaysRequest) {
    Start();
    // The checker asks first on purpose: the overlay's request after it still gets 50, which shows
    // that asking as the checker uses nothing up.
    json checker = DailyXp(true);
    EXPECT_EQ(checker["RewardXP"], 0) << "the checker never takes the day's experience";
    EXPECT_EQ(checker["Text"], "No rewards");
    json overlay = DailyXp(false);
    EXPECT_EQ(overlay["RewardXP"], 50);
    EXPECT_EQ(overlay["Text"], "Daily experience");
    EXPECT_EQ(overlay["RewardDays"], 1);
    EXPECT_EQ(overlay["ConsecutiveDays"], 1);
    EXPECT_EQ(DailyXp(false)["RewardXP"], 0);
    EXPECT_EQ(DailyXp(false)["Text"], "No rewards");

    nowMs += kDayMs;
    overlay = DailyXp(false);
    EXPECT_EQ(overlay["RewardXP"], 50);
    EXPECT_EQ(overlay["RewardDays"], 2);
    EXPECT_EQ(overlay["ConsecutiveDays"], 2);
    // 50 from each of the two days taken so far.
    EXPECT_EQ(overlay["TotalXP"], 100);
    // Experience was last taken on day 2 and the clock now stands on day 5, so the run is back to
    // 1, and the checker's request is enough to show it.
    nowMs += 3 * kDayMs;   // a gap ends the run
    EXPECT_EQ(DailyXp(true)["ConsecutiveDays"], 1);
}

TEST_F(RewardEndpointsTest, OffersEndOnTheStandInsClockAndTheirPicturesComeByName) {
    Start();
    const Fields form = {{"userID", "p1"}, {"bundle", "b"}, {"platform", "android"}, {"version", "1"}};
    const json first = Post("/BrimhaltIAP/get_offers.jsp", form);
    ASSERT_EQ(first["error"], "");
    ASSERT_EQ(first["offers"].size(), 2u);
    // The end is fixed when the offer is first handed out: the starting time plus 24 hours, sent
    // as text.
    EXPECT_EQ(first["offers"][1]["expiryTime"], std::to_string(kStartMs + 24 * 3600 * 1000LL));
    nowMs += 2 * kDayMs;
    const json later = Post("/BrimhaltIAP/get_offers.jsp", form);
    EXPECT_EQ(later["offers"][1]["expiryTime"], first["offers"][1]["expiryTime"]) << "an offer keeps its end";
    // The clock is 48 hours past the start and the offer ended at 24, yet it is still listed. Both
    // times are texts, so they are turned into numbers before comparing.
    EXPECT_LT(std::stoll(later["offers"][1]["expiryTime"].get<std::string>()), std::stoll(later["serverTime"].get<std::string>()));

    const std::string url = first["offers"][0]["offerImageUrl"];
    // Drops the scheme and host, then splits at the question mark: the part before it is the path
    // and the part after goes as the form body, since a query string and a form are encoded alike.
    const std::string path = url.substr(url.find("/Brimhalt"));
    const auto picture = HttpPost(stand->port(), path.substr(0, path.find('?')), path.substr(path.find('?') + 1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // A PNG file begins with one byte outside ASCII and then the letters PNG, hence the offset of
    // 1.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    // %2F decodes to a slash, so the name asked for is ../devserver.sqlite. The page answers 404
    // for it and does not read it as a path.
    const auto unknown = HttpPost(stand->port(), "/BrimhaltIAP/offer_picture.jsp", "name=..%2Fdevserver.sqlite");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(RewardEndpointsTest, EmptyDefaultFilesGiveANewPlayerNothing) {
    Start(false);
    EXPECT_EQ(Rewards()["WinRewards"].size(), 0u);
    // A new day adds no daily reward either, so that too depends on the default files and not just
    // on the date.
    nowMs += kDayMs;
    EXPECT_EQ(Rewards()["WinRewards"].size(), 0u);
    EXPECT_EQ(DailyXp(false)["RewardXP"], 0);
    const json back = Post("/BrimhaltIAP/get_daily_rewards.jsp", {{"userID", "p1"}, {"accessToken", "t"}, {"bundleVersion", "1"},
                                                                  {"bundleVersionCode", "3"}, {"bundle", "b"}});
    EXPECT_EQ(back["Rewards"].size(), 0u);
    EXPECT_EQ(Post("/BrimhaltIAP/get_offers.jsp", {{"userID", "p1"}, {"bundle", "b"}, {"platform", "android"}, {"version", "1"}})["offers"].size(), 0u);
}

TEST_F(RewardEndpointsTest, TheReturnRewardListsItsProducts) {
    Start();
    const json back = Post("/BrimhaltIAP/get_daily_rewards.jsp", {{"userID", "p1"}, {"accessToken", "t"}, {"bundleVersion", "1"},
                                                                  {"bundleVersionCode", "3"}, {"bundle", "b"}});
    EXPECT_EQ(back["Error"], "");
    EXPECT_EQ(back["Rewards"], json::array({"jqs_speedback", "nos_99"}));
    // With only the user id sent, the reply carries an error.
    EXPECT_NE(Post("/BrimhaltIAP/get_daily_rewards.jsp", {{"userID", "p1"}})["Error"], "");
}

} // namespace
