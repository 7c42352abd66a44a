// The recorders: records queued, counters, experience and badges.
#include <climits>

#include "ProfileEngineFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalSessionRecords.h"
#include "profile/SessionV0.h"
#include "rankings/AdManager.h"

namespace {

constexpr int kFree = GameData::kModeSingleFree;
constexpr int kTimeTrial = 102;
constexpr int kOnline = GameData::kGameTypeMultiplayer;

class RecordersTest : public ProfileEngineFixture {
protected:
    // Asks for the current profile on each call instead of keeping a reference, so it stays right
    // after ClearProfiles. Current() must not be null.
    GameData& Profile() { return *GameData::Current(); }
};

TEST_F(RecordersTest, SessionStartCostsFuelAndRecordsItOutsideFreeDrive) {
    struct Case {
        int mode;
        float fuelAfter;
        std::vector<std::string> records;
    };
    // Free drive leaves the 10 units of fuel alone; the time trial takes 1 and adds its deduction
    // after the start record.
    const Case cases[] = {
        {kFree, 10.0f, {"SessionStartedV4"}},
        {kTimeTrial, 9.0f, {"SessionStartedV4", "DeductFuelV0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both the loaded profile and its saved file have to go, or the second case would continue
        // with the fuel and records of the first.
        GameData::ClearProfiles();
        std::filesystem::remove(InData(userId + ".data"));
        GameData::SessionStarted(0, c.mode, 1, "Dunes");
        EXPECT_TRUE(Profile().LockWriting());
        ASSERT_TRUE(Profile().currentSession);
        EXPECT_EQ(Profile().currentSession->Mode, c.mode);
        EXPECT_NEAR(Profile().Fuel, c.fuelAfter, 0.01f);
        const auto records = JournalRecords(Profile());
        std::vector<std::string> names;
        for (const auto& r : records) names.push_back(JournalTypes::NameOf(*r));
        EXPECT_EQ(names, c.records);
        // The list holds base pointers, so the fields of the start record need a cast; at(0)
        // throws on an empty list instead of reading past its end.
        const auto* started = dynamic_cast<const SessionStartedV4*>(records.at(0).get());
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->mode, c.mode);
        EXPECT_EQ(started->track, "Dunes");
        EXPECT_EQ(started->car, "Dodge_Challenger");
    }
}

TEST_F(RecordersTest, TheTenthGoalOfAFreeSessionIsTheLoneRangerBadgeOnce) {
    GameData::SessionStarted(0, kFree, 0, "Arena");
    for (int goal = 1; goal <= 11; ++goal) {
        const int xpBefore = Profile().MYXP;
        // The fourth argument is the running goal count. The flag turns on at 10 and stays on at
        // 11, while the 500 experience comes at 10 alone.
        GameData::GoalAt({1, 2, 3}, "me", 1, goal, true);
        EXPECT_EQ(Profile().loneRanger, goal >= 10) << goal;
        EXPECT_EQ(Profile().MYXP - xpBefore, goal == 10 ? 500 : 0) << goal;
    }
    EXPECT_EQ(Profile().currentSession->freeGoalCount, 11);
    GameData::SessionFinished();
    EXPECT_FALSE(Profile().currentSession);
    GameData::GoalAt({}, "me", 1, 12, true);   // no session: no record at all
    // One start, eleven goals and one finish make 13 records; the goal sent after the finish adds
    // none.
    EXPECT_EQ(JournalNames(Profile()).size(), 1u + 11u + 1u);
}

TEST_F(RecordersTest, DonutsGiveTheFirstTimeBadgeThenExperienceAtEveryStep) {
    GameData::SessionStarted(0, kFree, 0, "Arena");
    std::map<int, int> xpAt;
    for (int donut = 1; donut <= 100; ++donut) {
        const int before = Profile().MYXP;
        GameData::Donut();
        // Only donuts that gained something enter the map, so the comparison below also proves
        // that the other donuts gave nothing.
        if (const int gained = Profile().MYXP - before; gained) xpAt[donut] = gained;
    }
    // The first donut gives 500. After it each 20th gives 1 and each 50th gives 5, so the
    // hundredth, which is both, gives 6. The tens are counted in Donut10 but earn nothing.
    EXPECT_EQ(xpAt, (std::map<int, int>{{1, 500}, {20, 1}, {40, 1}, {50, 5}, {60, 1}, {80, 1}, {100, 6}}));
    EXPECT_EQ(Profile().Donut10, 10);
    EXPECT_EQ(Profile().Donut20, 5);
    EXPECT_EQ(Profile().Donut50, 2);
    EXPECT_TRUE(Profile().done_Doughnut);
}

TEST_F(RecordersTest, ATimedChallengeGivesExperienceByTheEngineClockSinceItsStart) {
    // The reward falls with the time taken, from 7 after 1.5 s to nothing after 5.5 s. The times
    // sit at half seconds, so a frame more or less does not move a case into its neighbour.
    const struct {
        double seconds;
        int xp;
    } cases[] = {{1.5, 7}, {2.5, 4}, {3.5, 2}, {4.5, 1}, {5.5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        GameData::DuneStart();
        // Turns seconds into frames of 0.05 s: 1.5 s is 30 frames. Adding 0.5 rounds to the
        // nearest frame, since the cast alone would cut 29.99 down to 29.
        Frames(static_cast<int>(c.seconds / 0.05 + 0.5));
        const int before = Profile().MYXP;
        GameData::DuneFinish({{1, 2, 3}}, {{4, 5, 6}}, 1);
        EXPECT_EQ(Profile().MYXP - before, c.xp);
    }
    const int before = Profile().MYXP;
    GameData::RaceFinish({}, {}, 0);   // never started
    EXPECT_EQ(Profile().MYXP, before);
    const auto records = JournalRecords(Profile());
    // Five challenges with a start and a finish each make 10; the race finish without a start pays
    // nothing but is still recorded as the eleventh.
    ASSERT_EQ(records.size(), 11u);
    EXPECT_NEAR(records[0]->Time, 0.0, 0.2);   // the engine clock, not a date
}

TEST_F(RecordersTest, AddCoinKeepsTheBalanceBetweenZeroAndTheLargestInt) {
    // 30 - 50 stops at 0, and INT_MAX - 5 + 100 stops at INT_MAX where a plain int sum would
    // overflow. INT_MIN is the largest step down.
    const struct {
        int before, add, after;
    } cases[] = {{30, -50, 0}, {30, 12, 42}, {INT_MAX - 5, 100, INT_MAX}, {0, INT_MIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        // The starting balance is set in the preferences alone, so AddCoin has to work from there
        // and bring the profile's Coins into line.
        PlayerPrefsWrapper::SetInt("Coins", c.before);
        // No expected balance is -1, so an event that is not raised fails the check.
        int raised = -1;
        auto token = Profile().OnAddCoins.Subscribe([&](GameData*, GameData::EventData d) { raised = std::get<int>(d); });
        GameData::AddCoin(c.add);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("Coins"), c.after);
        EXPECT_EQ(Profile().Coins, c.after);
        EXPECT_EQ(raised, c.after);
    }
}

TEST_F(RecordersTest, AShortAirTimeQueuesNothingAndReportsOnlyAfterALongOne) {
    GameData::AirTime(0.5f);
    // Adds the actions still queued to the records already in the journal, so a record in either
    // place would show.
    EXPECT_EQ(Profile().QueuedActions() + JournalNames(Profile()).size(), 0u);
    EXPECT_EQ(log.CountContaining("unlock achievement AirTime"), 0u);
    GameData::AirTime(1.5f);
    GameData::AirTime(1.2f);
    EXPECT_EQ(Profile().MYXP, 500);
    EXPECT_FLOAT_EQ(Profile().AirTimeBest, 1.5f);
    // 1.5 + 1.2: the short 0.5 before them counts neither here nor in the best time.
    EXPECT_FLOAT_EQ(Profile().AirTimeTotal, 2.7f);
    GameData::AirTime(0.5f);
    // One report for each of the three calls from the first long one on, the short 0.5 included,
    // although that one adds no record.
    EXPECT_EQ(log.CountContaining("unlock achievement AirTime"), 3u);
    EXPECT_EQ(JournalNames(Profile()), (std::vector<std::string>{"AirTimeV0", "AirTimeV0"}));
}

TEST_F(RecordersTest, WallWalkingCountsOnlineTowardsItsBadgeAndComplainsWithoutASession) {
    // Without a session the call logs the complaint, yet its 2 seconds still enter the overall
    // total checked at the end.
    GameData::Wall_Walk(2.0f);
    EXPECT_EQ(log.CountContaining("_Wall_Walk -> current session is null "), 1u);
    GameData::SessionStarted(kOnline, 104, 0, "SoccerDrift");
    GameData::Wall_Walk(299.0f);
    // The overall total is already 301 here, so the badge must go by the online time, which is
    // 299.
    EXPECT_FALSE(Profile().wallRun);
    GameData::Wall_Walk(1.0f);
    EXPECT_TRUE(Profile().wallRun);
    EXPECT_FLOAT_EQ(Profile().WallWalkPeriod, 302.0f);
    EXPECT_FLOAT_EQ(Profile().WallWalkPeriodOnline, 300.0f);
}

TEST_F(RecordersTest, NothingIsRecordedOrCountedWhileRecordingIsOff) {
    GameData::Enable = false;
    // A time trial is used because it would cost fuel; in free drive an unchanged tank would prove
    // nothing.
    GameData::SessionStarted(0, kTimeTrial, 0, "Dunes");
    GameData::AddCoin(10);
    GameData::VideoRecorded();
    GameData::Enable = true;
    EXPECT_FALSE(Profile().currentSession);
    EXPECT_EQ(Profile().Coins, 0);
    EXPECT_EQ(Profile().MYXP, 0);
    EXPECT_NEAR(Profile().Fuel, 10.0f, 0.01f);
    GameData::Enable = false;
    GameData::LikeReplay("other", "bundle", 7);   // recorded all the same
    GameData::Enable = true;
    EXPECT_EQ(JournalNames(Profile()), (std::vector<std::string>{"LikeReplayV0"}));
}

TEST_F(RecordersTest, ACoinVideoCountsAndPaysTheAdvertsCoinsAndACarWithoutConfigurationStops) {
    PlayerPrefsWrapper::SetInt("Coins", 10);
    GameData::VideoAdWatched("", false, "net", false, true);
    EXPECT_EQ(Profile().ad_video_watched, 1);
    EXPECT_EQ(Profile().CoinAdsCount, 1);
    // The coins are paid through AddCoin, which is why an AddCoinV0 follows the first video record
    // below.
    EXPECT_EQ(Profile().Coins, 10 + AdManager::CoinsPerVideoAd);
    GameData::VideoAdWatched("Unknown_Car", false, "net", false, false);
    EXPECT_EQ(log.CountContaining("Car is not found = Unknown_Car"), 1u);
    // at() throws on a missing key, so the unknown car must have an entry, and its count must have
    // stayed at 0. The video itself is still recorded.
    EXPECT_EQ(Profile().ad_video_watched_cars.at("Unknown_Car"), 0);
    const auto names = JournalNames(Profile());
    EXPECT_EQ(names, (std::vector<std::string>{"VideoAdWatchedV4", "AddCoinV0", "VideoAdWatchedV4"}));
}

} // namespace
