/*
 * Checks the social achievement list and the platform achievement reports without an engine or a
 * stored profile. The fixture points the profile services at a map in memory, so a completion made
 * through the manager can be read back as a plain preference. The manager tests mostly use a small
 * built-in list, in which a preference of 1 marks an entry as completed. The handler tests replace
 * the sign-in and report functions and watch what gets through. Services, handler and manager are
 * global state, so they are reset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "ProfileTestSupport.h"
#include "profile/AchievementsHandler.h"
#include "profile/AchievementsManager.h"
#include "profile/ProfileServices.h"

namespace {

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileServices::ResetToDefaults();
        // Both functions capture this fixture and work on its prefs map, so they must not outlive
        // it; TearDown puts the defaults back. A key not in the map gives the caller's fallback,
        // as an unset preference would.
        ProfileServices::GetProfileInt = [this](const std::string& key, int fallback) {
            auto it = prefs.find(key);
            return it == prefs.end() ? fallback : it->second;
        };
        ProfileServices::SetProfileInt = [this](const std::string& key, int value) { prefs[key] = value; };
        AchievementsHandler::ResetToDefaults();
        AchievementsManager::ResetInstance();
    }
    void TearDown() override {
        AchievementsManager::ResetInstance();
        AchievementsHandler::ResetToDefaults();
        ProfileServices::ResetToDefaults();
    }

    // The second and third keys differ only in letter case and carry different amounts, which
    // shows which of them a case-blind search picks.
    static AchievementInfoData List() {
        return AchievementInfoData::FromJson(R"({"achievementList": [
            {"key": "FacebookLike", "xp": 100, "money": 50, "star": 1},
            {"key": "RateUs", "xp": 200, "money": 100, "star": 3},
            {"key": "rateus", "xp": 1, "money": 1, "star": 1}]})");
    }

    std::map<std::string, int> prefs;
    // Collects what is logged during the test, so that expected complaints can be counted and a
    // clean load can be shown to log no errors.
    profiletest::LogCapture log;
};

} // namespace

TEST_F(AchievementsTest, CompletingWithAnotherLetterCaseStoresOneUnderTheListsOwnKeyOnce) {
    AchievementsManager manager(List());
    AchievementInfo* entry = manager.SocialAchievementCompleted("RATEUS");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, "RateUs");   // the first match
    // Comparing the whole map proves that neither the caller's spelling "RATEUS" nor the duplicate
    // "rateus" was stored beside the list's own key.
    EXPECT_EQ(prefs, (std::map<std::string, int>{{"RateUs", 1}}));
    // Null has two causes here: the entry is already completed, or no entry matches. Neither
    // writes a preference, so the size stays 1.
    EXPECT_EQ(manager.SocialAchievementCompleted("rateUs"), nullptr);
    EXPECT_EQ(manager.SocialAchievementCompleted("NoSuchKey"), nullptr);
    EXPECT_EQ(prefs.size(), 1u);
}

// The number tells the outcomes apart: the entry's XP on first completion, -1 when it was
// completed before, and 0 when the list has no such key.
TEST_F(AchievementsTest, AchievementCompletedAnswersXpThenMinusOneAndZeroWithoutAMatch) {
    AchievementsManager manager(List());
    EXPECT_EQ(manager.AchievementCompleted("facebooklike"), 100);
    EXPECT_EQ(manager.AchievementCompleted("FacebookLike"), -1);
    EXPECT_EQ(manager.AchievementCompleted("Unknown"), 0);
}

TEST_F(AchievementsTest, CountTakesOnlyPreferencesOfExactlyOne) {
    AchievementsManager manager(List());
    prefs["FacebookLike"] = 1;
    // A 2 is not zero but still does not count as completed, so the answer is 1 and not 2.
    prefs["RateUs"] = 2;
    EXPECT_EQ(manager.AchievementCompletedCount(), 1);
}

TEST_F(AchievementsTest, EconomyAmountsReplaceTheListsUnlessTheTableLacksTheKey) {
    // The entry's amounts are given in the order star, money, XP, as the checks below show. An
    // entry whose key reads "nil" stands for a missing row: its zeros must not overwrite the list,
    // so RateUs keeps 100 money.
    ProfileServices::GetEconomyData = [](const std::string& key) -> std::optional<ProfileEconomyEntry> {
        if (key == "FacebookLike") return ProfileEconomyEntry{"FacebookLike", 9, 900, 90};
        if (key == "RateUs") return ProfileEconomyEntry{"nil", 0, 0, 0};
        return std::nullopt;
    };
    AchievementsManager manager(List());
    const AchievementInfo* like = manager.GetSocialAchievement("FacebookLike");
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->star, 9);
    EXPECT_EQ(like->money, 900);
    EXPECT_EQ(like->xp, 90);
    const AchievementInfo* rate = manager.GetSocialAchievement("RateUs");
    EXPECT_EQ(rate->money, 100);   // "nil": the list's own amounts stay
}

TEST_F(AchievementsTest, TheManagerLoadsTheShippedList) {
    AchievementsManager* manager = AchievementsManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Asking twice must give the same object, since completions and amounts are looked up through
    // this one instance.
    EXPECT_EQ(manager, AchievementsManager::Instance());
    EXPECT_FALSE(manager->achievementList().empty());
    EXPECT_TRUE(log.Errors().empty());
}

// A bad list never throws here: unreadable text gives an empty list, and a bad entry costs no more
// than itself. Of the three entries one survives, the one with a key, and its unreadable XP
// becomes 0. The three errors are the total over both calls.
TEST_F(AchievementsTest, ABrokenListIsLoggedAndEntriesWithoutKeyAreDropped) {
    EXPECT_TRUE(AchievementInfoData::FromJson("not json").achievementList.empty());
    const auto data = AchievementInfoData::FromJson(R"({"achievementList": [{"xp": 1}, {"key": "A", "xp": "lots"}, 5]})");
    ASSERT_EQ(data.achievementList.size(), 1u);
    EXPECT_EQ(data.achievementList[0].xp, 0);
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(AchievementsTest, UnlockReportsFullProgressOnlyWhenSignedIn) {
    std::vector<std::pair<std::string, double>> reported;
    AchievementsHandler::ReportProgress = [&](const std::string& id, double progress, std::function<void(bool)> done) {
        reported.emplace_back(id, progress);
        done(true);
    };
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::Hattrick);
    // The attempt is logged even without a sign-in, but nothing is sent.
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(log.CountContaining("<Color=green>unlock achievement Hattrick</color>"), 1u);

    AchievementsHandler::IsSignedIn = [] { return true; };
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::Hattrick);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, AchievementsHandler::achievementIds.at("Hattrick"));
    // Progress is a percentage, so 100 means fully unlocked.
    EXPECT_EQ(reported[0].second, 100.0);
    EXPECT_EQ(log.CountContaining("Achievement Unlocked -- Status : True"), 1u);
}

TEST_F(AchievementsTest, UnlockWithoutAnIdLogsAndReportsNothing) {
    bool reported = false;
    // Signing in and supplying a reporter rules both out as the reason for the silence; what stops
    // the report is the failed id lookup.
    AchievementsHandler::IsSignedIn = [] { return true; };
    AchievementsHandler::ReportProgress = [&](const std::string&, double, std::function<void(bool)>) { reported = true; };
    EXPECT_EQ(AchievementsHandler::achievementIds.size(), 31u);
    AchievementsHandler::achievementIds["Goal"] = "";
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::Goal);
    EXPECT_EQ(log.CountContaining("Achievement Id not found -- name : Goal  -- id : "), 1u);
    // A value without a name in the enum is reported by its number. Comparing the complete error
    // list also shows that the complaint about Goal's id above was not logged as an error.
    AchievementsHandler::Unlock(static_cast<AchievementsHandler::Achievements>(31));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can not find achievementName : 31"});
    EXPECT_FALSE(reported);
}
