// The garage's reward checker against scripted replies: the waits of its fetch, its forms,
// pruning and grouping, the popups by type, claims with their grants, failures and the weekly
// panel's claim.
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LockPanelFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "profile/DailyReward.h"
#include "profile/LevelUpPopup.h"
#include "profile/RewardClaimGui.h"
#include "profile/RewardsChecker.h"
#include "rankings/WeeklyCompetition.h"

namespace {

using json = nlohmann::json;
using Reward = RewardsChecker::Reward;
using Merged = RewardsChecker::MergedReward;

// Builds a reward with the fields the checker sorts and claims by; the products are taken by value
// and moved in. The message is empty unless a test needs its text.
Reward Make(const std::string& type, int id, std::vector<std::string> products, const std::string& message = "") {
    Reward r;
    r.Type = type;
    r.ID = id;
    r.Rewards = std::move(products);
    r.Message = message;
    return r;
}

// One reward in the shape of the server's reply. The name, image and competition list are fixed
// fillers, present so that the object has its full set of fields.
json Json(const Reward& r) {
    return {{"Type", r.Type}, {"ID", r.ID}, {"Name", "n"}, {"Message", r.Message}, {"Rewards", r.Rewards}, {"ImageURL", ""},
            {"AllCompetitionID", json::array()}};
}

std::string Reply(const std::vector<Reward>& rewards) {
    // Starts as an explicit array: a default json value is null, and a reply without rewards would
    // then carry null instead of [].
    json list = json::array();
    for (const auto& r : rewards) list.push_back(Json(r));
    return json{{"WinRewards", list}, {"Error", ""}}.dump();
}

class RewardsCheckerTest : public storetest::LockPanelFixture {
protected:
    void SetUp() override {
        LockPanelFixture::SetUp();
        // The three weekly slots are static and outlive a test. They are emptied here and again in
        // TearDown, so a reward stored by one test can't satisfy a check in another.
        WeeklyCompetition::lastWeekFriendsRewards.reset();
        WeeklyCompetition::lastWeekCountryRewards.reset();
        WeeklyCompetition::lastWeekOverallRewards.reset();
        // Default replies: no daily experience, no pending rewards, and a claim that succeeds. A
        // test that needs something else registers its own reply for the same path.
        server.On(ServerPath("get_daily_xp.jsp"), LoopbackReply::Ok(R"({"Text":"No rewards","RewardXP":0,"Error":""})"));
        server.On(StorePath("get_rewards.jsp"), LoopbackReply::Ok(Reply({})));
        // Two lines on purpose: the first reports success and the second an error, so a claim that
        // read past the first line would fail.
        server.On(StorePath("claim_reward.jsp"), LoopbackReply::Ok("{\"Message\":\"ok\",\"Error\":\"\"}\n{\"Error\":\"later lines are not read\"}"));
    }
    void TearDown() override {
        WeeklyCompetition::lastWeekFriendsRewards.reset();
        WeeklyCompetition::lastWeekCountryRewards.reset();
        WeeklyCompetition::lastWeekOverallRewards.reset();
        LockPanelFixture::TearDown();
    }
    // The garage with its checker, which starts its fetch at once.
    RewardsChecker& StartChecker() {
        // The garage is loaded first because the checker is given its grid and its panel.
        LoadGarage();
        auto* button = engine::GameObject::Create("CheckRewardsButton");
        auto* checker = engine::GameObject::Create("RewardsChecker")->AddComponent<RewardsChecker>();
        checker->carsGrid = &Grid();
        checker->unlockToggleButton = &Panel();
        checker->checkRewardsButton = button;
        // The frame runs only after the three references are set, so the checker begins with its
        // grid, panel and button in place.
        Frames(1);
        return *checker;
    }
    // Reads the static instance, so StartChecker must have run before.
    bool ButtonShown() { return Shown(RewardsChecker::instance->checkRewardsButton); }
    // Waits until the fetch has shown what it got.
    void WaitForRewards() { ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_rewards.jsp")) >= 1; })); RunFor(1.0); }
    static std::vector<std::string> Types(const std::vector<Merged>& groups) {
        std::vector<std::string> out;
        // Packs a group into one string, type:count x members: "nos:8x2" is a count of 8 made of
        // two rewards. A group that was not merged keeps its reward's type and a count of 0.
        for (const auto& g : groups) out.push_back(g.type + ":" + std::to_string(g.count) + "x" + std::to_string(g.Merged.size()));
        return out;
    }
    // A member of the fixture, so it already listens when SetUp loads the scene and goes on until
    // the test object is destroyed.
    profiletest::LogCapture log;
};

TEST_F(RewardsCheckerTest, ClubRewardsMergeByKindAndAnUnreadableAmountStandsAlone) {
    struct Case {
        const char* name;
        std::vector<Reward> rewards;
        std::vector<std::string> groups;
    };
    // Only club rewards with a single product merge, and then by the kind of product. The two nos
    // rewards of the first case give 5 + 3 = 8 although a smoke reward stands between them, and
    // the group keeps the place of its first member. A Score reward with nos_4 is not a club
    // reward and stays as it is.
    const Case cases[] = {
        {"nos, smoke, nos", {Make("ClubOwn", 1, {"nos_5"}), Make("ClubEvent", 2, {"smoke_2"}), Make("ClubMemberXP", 3, {"nos_3"})},
         {"nos:8x2", "smoke:2x1"}},
        {"two products are not merged", {Make("ClubOwn", 1, {"nos_5", "smoke_1"}), Make("ClubOwn", 2, {"nos_1"})},
         {"ClubOwn:0x1", "nos:1x1"}},
        {"other types are their own group", {Make("Daily", 1, {"coins_50"}), Make("Score", 2, {"nos_4"})}, {"Daily:0x1", "Score:0x1"}},
        {"the sibling prefix is no separator", {Make("ClubOwn", 1, {"HVN_nos_5"}), Make("ClubOwn", 2, {"nos_2"})}, {"nos:7x2"}},
        // A bad amount used to fail the whole fetch: it stands alone and the others still group.
        {"a bad amount alone", {Make("ClubOwn", 1, {"nos_x"}), Make("ClubOwn", 2, {"nos_5"}), Make("ClubOwn", 3, {"smoke"}),
                                Make("ClubOwn", 4, {"nos_1"})},
         {"ClubOwn:0x1", "nos:6x2", "ClubOwn:0x1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Types(RewardsChecker::GroupRewards(c.rewards)), c.groups) << c.name;
    // Exactly the two bad products of the last case: "nos_x", whose amount is no number, and
    // "smoke", which has none.
    EXPECT_EQ(log.CountContaining("no readable amount"), 2u);
    // INT_MAX + 5 would overflow an int; the sum must stop at the limit instead.
    Merged big = RewardsChecker::GroupRewards({Make("ClubOwn", 1, {"smoke_2147483647"}), Make("ClubOwn", 2, {"smoke_5"})}).front();
    EXPECT_EQ(big.count, INT_MAX) << "counts saturate";
    // A group without members has no lists to send, which is told apart from an empty list by an
    // empty optional.
    EXPECT_FALSE(Merged{}.GetIdsArray().has_value());
    EXPECT_FALSE(Merged{}.GetProducts().has_value());
}

TEST_F(RewardsCheckerTest, ClaimFormsNameEveryMemberOfAMergedGroupAndTheServersTextOfOne) {
    const Merged nos = RewardsChecker::GroupRewards({Make("ClubOwn", 12, {"nos_5"}), Make("ClubOwn", 15, {"nos_3"})}).front();
    // For a merged group the product passed in does not narrow the claim: both ids and both
    // products go out, in the same order, so that each id lines up with its product.
    EXPECT_EQ(RewardsChecker::ClaimLists(nos, "nos_5"), (std::pair<std::string, std::string>{"[12,15]", R"(["nos_5","nos_3"])"}));
    const Merged one{"Daily", 0, {Make("Daily", 7, {"jqs_reaper", "Coins_50"})}};
    // The product is matched without regard to case, but the form carries the server's own
    // spelling, "Coins_50".
    EXPECT_EQ(RewardsChecker::ClaimLists(one, "coins_50"), (std::pair<std::string, std::string>{"[7]", R"(["Coins_50"])"}));
    // A product the reward does not offer still gives a list with one entry, an empty string, and
    // not an empty list.
    EXPECT_EQ(RewardsChecker::ClaimLists(one, "gems_9").second, R"([""])");
}

TEST_F(RewardsCheckerTest, GrantsFollowTheKindOfTheClaim) {
    LoadGarage();
    // Each case names the group, the product tapped and the value that all four counters must show
    // afterwards, so a grant to the wrong counter fails as well.
    struct Case {
        const char* name;
        Merged group;
        std::string product;
        int coins, gems, smoke, effect;
    };
    // The count is written out here, since these groups do not pass through GroupRewards; it has
    // to be the sum of the members, 2 + 3.
    const Merged smokes{"smoke", 5, {Make("ClubOwn", 1, {"smoke_2"}), Make("ClubOwn", 2, {"smoke_3"})}};
    const Merged noses{"nos", 8, {Make("ClubOwn", 1, {"nos_5"}), Make("ClubOwn", 2, {"nos_3"})}};
    auto single = [](const std::string& p) { return Merged{"Daily", 0, {Make("Daily", 1, {p})}}; };
    // A single reward is paid by the amount in its product. The merged smoke group is paid by its
    // count instead: the product says smoke_2, but 5 are added. Nos, cars and unreadable amounts
    // leave all four counters alone.
    const Case cases[] = {
        {"coins", single("coins_50"), "coins_50", 50, 0, 0, 0},
        {"gems", single("gems_5"), "gems_5", 0, 5, 0, 0},
        {"smoke", single("smoke_2"), "smoke_2", 0, 0, 2, 0},
        {"effect", single("effect_1"), "effect_1", 0, 0, 0, 1},
        {"nos changes no counter", single("nos_5"), "nos_5", 0, 0, 0, 0},
        {"an amount that is not whole", single("coins_x"), "coins_x", 0, 0, 0, 0},
        {"a car comes with the refresh", single("jqs_reaper"), "jqs_reaper", 0, 0, 0, 0},
        {"a merged smoke group", smokes, "smoke_2", 0, 0, 5, 0},
        {"a merged nos group", noses, "nos_5", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Back to 0 before each case, so the expected numbers are plain totals and nothing carries
        // over.
        for (const char* key : {"Coins", "Gems", "SMOKE", "EFFECT"}) PlayerPrefsWrapper::SetInt(key, 0);
        RewardsChecker::GrantLocally(c.group, c.product);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins", 0), c.coins) << c.name;
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("Gems", 0), c.gems) << c.name;
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("SMOKE", 0), c.smoke) << c.name;
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("EFFECT", 0), c.effect) << c.name;
    }
    // One below the limit, so adding 9 would overflow without the clamp.
    PlayerPrefsWrapper::SetInt("SMOKE", INT_MAX - 1);
    RewardsChecker::GrantLocally(single("smoke_9"), "smoke_9");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("SMOKE", 0), INT_MAX) << "the counter saturates";
}

TEST_F(RewardsCheckerTest, TheFetchWaitsForAProperIdAsksForTheDayThenTheRewardsWithTheirFields) {
    // Has to be set before the checker exists, because its fetch starts with the first frame.
    ConfigFile::SetHasProperId(false);
    RewardsChecker& checker = StartChecker();
    (void)checker;
    // Long enough to show that the fetch is held back and not just slow: after 7 s without a
    // proper id not even the first request has gone out.
    RunFor(7.0);
    EXPECT_EQ(server.Count(ServerPath("get_daily_xp.jsp")), 0);
    ConfigFile::SetHasProperId(true);
    ASSERT_TRUE(Until([&] { return server.Count(ServerPath("get_daily_xp.jsp")) >= 1; }));
    RunFor(1.0);
    EXPECT_EQ(server.Count(StorePath("get_rewards.jsp")), 0) << "2 s after the daily request";
    WaitForRewards();
    const auto xp = server.RequestsTo(ServerPath("get_daily_xp.jsp")).front();
    // Compares names and order of the form fields, so an extra, missing or moved field fails here.
    EXPECT_EQ(FieldNames(xp), (std::vector<std::string>{"userID", "accessToken", "bundle", "version"}));
    EXPECT_EQ(xp.Field("version"), "2");
    const auto rewards = server.RequestsTo(StorePath("get_rewards.jsp")).front();
    EXPECT_EQ(FieldNames(rewards), (std::vector<std::string>{"userID", "accessToken", "bundleVersion", "bundleVersionCode", "bundle"}));
    EXPECT_EQ(rewards.Field("accessToken"), kToken);
    EXPECT_FALSE(ButtonShown()) << "nothing pending hides the button";
}

TEST_F(RewardsCheckerTest, PopupsOpenByTypeAndWeeklyGroupsGoToTheirPanel) {
    struct Case {
        const char* type;
        const char* product;
        std::string opened;   // object found afterwards, "" for none
        std::string logged;
    };
    // Covers the types that open a popup and two that open none: an unknown type and a weekly one,
    // which are only logged. The level-up case stands last because its popup is examined after the
    // loop, and the next case would clear the screen.
    const Case cases[] = {
        {"Daily", "gems_5", "claim_reward", ""},
        {"ClubOwn", "gems_5", "claim_reward", ""},
        {"JQDailyReward", "coins_40", "Daily_reward", "Got daily reward 3 coins_40"},
        {"Mystery", "gems_5", "", "unknown rewards Mystery"},
        {"JQWeeklyCountryReward", "gems_5", "", "should not come "},
        {"JQLevelUpReward", "gems_5", "levelup_popup", ""},
    };
    RewardsChecker& checker = StartChecker();
    WaitForRewards();
    for (const auto& c : cases) {
        // Removes what the previous case left open. Daily and ClubOwn open the same kind of popup,
        // so a leftover would let the second pass without opening its own.
        GuiManager::ClearGui();
        for (auto* open : engine::FindObjectsOfType<RewardClaimGui>()) engine::DestroyImmediate(open->gameObject());
        // The message "3" is the day shown in the daily reward's log line, "Got daily reward 3
        // coins_40".
        RewardsChecker::ShowClaim({Merged{c.type, 0, {Make(c.type, 1, {c.product}, "3")}}}, &Panel(), &Grid());
        Frames(1);
        // Looks only for the kind of popup the case names; a case that names none gets false
        // without a search and relies on its log text.
        const bool opened = c.opened == "claim_reward"    ? engine::FindObjectOfType<RewardClaimGui>() != nullptr
                            : c.opened == "Daily_reward"  ? engine::FindObjectOfType<DailyReward>() != nullptr
                            : c.opened == "levelup_popup" ? engine::FindObjectOfType<LevelUpPopup>() != nullptr
                                                          : false;
        EXPECT_EQ(opened, !c.opened.empty()) << c.type;
        if (!c.logged.empty()) {
            EXPECT_GT(log.CountContaining(c.logged), 0u) << c.type;
        }
        // Holds for every case, so the current reward is set even when no popup opens for it.
        EXPECT_EQ(checker.currentReward.type, c.type);
    }
    auto* level = engine::FindObjectOfType<LevelUpPopup>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->productId, "gems_5");
    // The amount is read out of the product id: gems_5 gives 5.
    EXPECT_EQ(level->gems, 5);

    std::vector<Merged> groups = {Merged{"JQWeeklyFriendReward", 0, {Make("JQWeeklyFriendReward", 4, {"coins_200"})}},
                                  Merged{"Daily", 0, {Make("Daily", 5, {"coins_50"})}},
                                  Merged{"JQWeeklyOverallReward", 0, {Make("JQWeeklyOverallReward", 6, {"gems_50"})}}};
    // Works on the list it is given: weekly groups move to their static slots and the rest stay.
    // Of the three groups only Daily is left, and the country slot stays empty because no such
    // group was passed.
    RewardsChecker::fetchWeekly(groups);
    EXPECT_EQ(Types(groups), (std::vector<std::string>{"Daily:0x1"}));
    ASSERT_TRUE(WeeklyCompetition::lastWeekFriendsRewards.has_value());
    EXPECT_EQ(WeeklyCompetition::lastWeekFriendsRewards->Merged.front().ID, 4);
    EXPECT_TRUE(WeeklyCompetition::lastWeekOverallRewards.has_value());
    EXPECT_FALSE(WeeklyCompetition::lastWeekCountryRewards.has_value());
}

TEST_F(RewardsCheckerTest, AFetchPrunesOwnedCarsGroupsAndClaimsOneGroupAfterTheOther) {
    // This preference marks car_free as owned, which is what the pruning goes by.
    PlayerPrefsWrapper::SetString("car_free_locked_status", "false");
    server.On(StorePath("get_rewards.jsp"),
              LoopbackReply::Ok(Reply({Make("Daily", 21, {"car_free", "coins_50"}, "Pick one"), Make("ClubOwn", 22, {"nos_5"}),
                                       Make("Daily", 23, {"car_free"}), Make("ClubOwn", 24, {"nos_3"}),
                                       Make("JQWeeklyCountryReward", 25, {"coins_25"})})));
    RewardsChecker& checker = StartChecker();
    WaitForRewards();
    // Five rewards became three groups: the rewards 22 and 24 merged to 5 + 3 = 8, and the country
    // reward 25 moved to its weekly slot.
    ASSERT_EQ(Types(checker.Rewards), (std::vector<std::string>{"Daily:0x1", "nos:8x2", "Daily:0x1"}));
    EXPECT_EQ(checker.Rewards[0].Merged[0].Rewards, std::vector<std::string>{"coins_50"}) << "the owned car is pruned";
    EXPECT_EQ(checker.Rewards[2].Merged[0].Rewards, std::vector<std::string>{"car_free"}) << "only the first reward is pruned";
    EXPECT_TRUE(WeeklyCompetition::lastWeekCountryRewards.has_value());
    ASSERT_TRUE(Exists("claim_reward"));

    const int coins = PlayerPrefsWrapper::GetInt("Coins", 0);
    // Sent in capitals on purpose: the form below must still carry coins_50 as the server wrote
    // it.
    checker.Claim("COINS_50");
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("claim_reward.jsp")) >= 1; }));
    RunFor(0.5);
    const auto claim = server.RequestsTo(StorePath("claim_reward.jsp")).front();
    EXPECT_EQ(FieldNames(claim), (std::vector<std::string>{"userID", "accessToken", "bundle", "competitionIDs", "products", "version"}));
    EXPECT_EQ(claim.Field("competitionIDs"), "[21]");
    EXPECT_EQ(claim.Field("products"), R"(["coins_50"])");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins", 0), coins + 50) << "judged by the reply's first line";
    // A successful claim removes the front group and moves on to the next without being asked, so
    // nos is now the current reward.
    EXPECT_EQ(Types(checker.Rewards), (std::vector<std::string>{"nos:8x2", "Daily:0x1"}));
    EXPECT_EQ(checker.currentReward.type, "nos");
    EXPECT_FALSE(checker.claimSucceed) << "the next popup clears it";
    EXPECT_EQ(engine::FindObjectsOfType<RewardClaimGui>().size(), 1u) << "one popup at a time";

    checker.Claim("nos_5");
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("claim_reward.jsp")) >= 2; }));
    RunFor(0.5);
    EXPECT_EQ(server.RequestsTo(StorePath("claim_reward.jsp"))[1].Field("products"), R"(["nos_5","nos_3"])");
    // Read before the last claim, because loading the garage may already have asked for the list
    // of cars; only the difference counts.
    const int refreshes = server.Count(StorePath("GetListOfCars"));
    // The last group. Its car has no counter to raise, so the owned-items refresh awaited below is
    // what brings it in.
    checker.Claim("car_free");
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("claim_reward.jsp")) >= 3; }));
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("GetListOfCars")) >= refreshes + 1; }));
    RunFor(1.0);
    EXPECT_TRUE(checker.Rewards.empty());
    // No popup follows the last claim to clear the flag, so it is still set, unlike after the
    // first claim.
    EXPECT_TRUE(checker.claimSucceed);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(server.Count(StorePath("GetListOfCars")), refreshes + 1) << "one owned-items refresh at the end";
}

TEST_F(RewardsCheckerTest, AFailedClaimKeepsTheGroupAndItsOkShowsTheButtonAgain) {
    server.On(StorePath("get_rewards.jsp"), LoopbackReply::Ok(Reply({Make("Daily", 31, {"gems_5"})})));
    RewardsChecker& checker = StartChecker();
    WaitForRewards();
    // Three ways for a claim to fail: the server refuses it, its first line can't be read, or the
    // request itself fails. In the second the next line looks like a success and must not be used.
    struct Case {
        const char* name;
        LoopbackReply reply;
        std::string logged;
    };
    const Case cases[] = {
        {"an error", LoopbackReply::Ok(R"({"Message":"","Error":"no pending reward 31"})"), "no pending reward 31"},
        {"an unreadable line", LoopbackReply::Ok("nonsense\n{\"Error\":\"\"}"), "empty replay"},
        {"a transport error", LoopbackReply::Status(500), "claim_reward"},
    };
    const int gems = PlayerPrefsWrapper::GetInt("Gems", 0);
    // The server counts requests over the whole loop, so the wait needs a running total and not 1
    // each time.
    int claims = 0;
    for (const auto& c : cases) {
        server.On(StorePath("claim_reward.jsp"), c.reply);
        // Hidden by hand, so that the button seen at the end of the pass can only come from OnOK.
        checker.checkRewardsButton->SetActive(false);
        checker.Claim("gems_5");
        ++claims;
        ASSERT_TRUE(Until([&] { return server.Count(StorePath("claim_reward.jsp")) >= claims; }));
        RunFor(0.5);
        EXPECT_GT(log.CountContaining(c.logged), 0u) << c.name;
        EXPECT_EQ(LastMessageName(), "Messages/ClaimFailed") << c.name;
        // The group stays in the list and no gems are added, which is why the next case can claim
        // the same reward again.
        EXPECT_EQ(checker.Rewards.size(), 1u) << c.name;
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("Gems", 0), gems) << c.name;
        checker.OnOK();
        EXPECT_TRUE(ButtonShown()) << c.name;
    }
}

TEST_F(RewardsCheckerTest, AWeeklyClaimClearsItsSlotAndCallsBackWithTheBoard) {
    RewardsChecker& checker = StartChecker();
    WaitForRewards();
    const Merged weekly{"JQWeeklyFriendReward", 0, {Make("JQWeeklyFriendReward", 41, {"coins_200"})}};
    // Put into the slot directly, since the default reply holds no weekly reward; a successful
    // claim has to empty the slot again.
    WeeklyCompetition::lastWeekFriendsRewards = weekly;
    std::string board;
    const int coins = PlayerPrefsWrapper::GetInt("Coins", 0);
    checker.ClaimWeekly(weekly, "coins_200", [&](const std::string& b) { board = b; });
    // The callback fills the board's name, so a string that is no longer empty means the claim has
    // finished.
    ASSERT_TRUE(Until([&] { return !board.empty(); }));
    EXPECT_EQ(board, "friends");
    EXPECT_FALSE(WeeklyCompetition::lastWeekFriendsRewards.has_value());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins", 0), coins + 200);
    // The weekly claim uses the same request as the popups, with the id of the reward it was
    // given.
    EXPECT_EQ(server.RequestsTo(StorePath("claim_reward.jsp")).front().Field("competitionIDs"), "[41]");
}

TEST_F(RewardsCheckerTest, CheckMyRewardsRestartsTheFetchAndAFailureTellsOnlyAPlayerWhoAsked) {
    RewardsChecker& checker = StartChecker();
    WaitForRewards();
    // Changed only after the first fetch has succeeded, so the failure belongs to the fetch the
    // player asks for.
    server.On(StorePath("get_rewards.jsp"), LoopbackReply::Status(500));
    checker.CheckMyRewards();
    checker.CheckMyRewards();   // restarts: one fetch runs
    ASSERT_TRUE(Until([&] { return server.Count(StorePath("get_rewards.jsp")) >= 2; }));
    // Time enough for a second fetch to show itself. The count of 2 is the fetch at the start plus
    // one, although CheckMyRewards was called twice.
    RunFor(3.0);
    EXPECT_EQ(server.Count(StorePath("get_rewards.jsp")), 2);
    EXPECT_EQ(LastMessageName(), "Messages/FailedToGetRewards");
    EXPECT_GT(log.CountContaining("getMyRewards "), 0u);
}

} // namespace
