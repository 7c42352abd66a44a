/*
 * Checks how fuel refills with time, is spent, and stays between zero and the number of slots,
 * with the wall clock frozen. Elapsed time is simulated by moving LastSyncTime, not the clock:
 * addFuel credits the minutes since that stamp divided by the refill time, adds its argument,
 * limits the result and stamps the current local time. Slots and refill time live in static
 * NetworkChecker state, which server variables can change, so the tests also cover unusable values
 * arriving there. Stored or computed fuel that is not finite is the last case.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ProfileFixture.h"
#include "engine/WallClock.h"
#include "profile/ProfileClock.h"

namespace {

const engine::DateTime kNowUtc = engine::DateTime::Make(2026, 3, 14, 12, 0, 0, 0, engine::DateTimeKind::Utc);

// Freezes time at noon UTC with local time at 14:00, so stamps can be compared exactly. The clock
// is fixed before the profile is fetched because a new profile stamps LastSyncTime when it is
// first made. The time source and the offset are static, so TearDown puts both back or later tests
// would run in frozen time.
class FuelTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        engine::WallClock::SetTimeSource([] { return kNowUtc.ticks; });
        engine::WallClock::SetTimeZoneOffset(120);   // local = UTC + 2 h
        profile = GameData::Current();
    }
    void TearDown() override {
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        ProfileFixture::TearDown();
    }
    // The fuel time stamp `minutes` before now, in local time.
    static double LocalMinutesAgo(double minutes) {
        return engine::WallClock::ToOADate(engine::WallClock::Now().AddSeconds(-minutes * 60.0));
    }

    // Borrowed from GameData, which keeps the profile. After ClearProfiles it has to be fetched
    // again with Current.
    GameData* profile = nullptr;
};

} // namespace

TEST_F(FuelTest, AddFuelCreditsWaitingTimeThenClampsAndStampsLocalNow) {
    struct Case {
        float fuel;
        double minutesAgo;
        float value;
        float expected;
    };
    // The full-tank row credits 60 / 20 = 3 units, and 9.5 + 3 = 12.5 is cut to the 10 slots. The
    // last row credits -30 / 20 = -1.5.
    const Case cases[] = {
        {3.0f, 30, 0, 4.5f},     // 30 min at 20 min per unit
        {0.4f, 0, -1, 0.0f},     // never below 0
        {10.0f, 0, 1, 10.0f},    // never above the slots
        {9.5f, 60, 0, 10.0f},
        {3.0f, -30, 0, 1.5f},    // a clock set backwards takes fuel away
    };
    for (const Case& c : cases) {
        profile->Fuel = c.fuel;
        profile->LastSyncTime = LocalMinutesAgo(c.minutesAgo);
        profile->addFuel(c.value);
        EXPECT_FLOAT_EQ(profile->Fuel, c.expected) << c.fuel << " after " << c.minutesAgo << " min, adding " << c.value;
        // The stamp moves to now even when it lay in the future, so the same interval is not
        // counted again by the next call.
        EXPECT_DOUBLE_EQ(profile->LastSyncTime, LocalMinutesAgo(0));
    }
}

TEST_F(FuelTest, TheFuelStampIsLocalTimeAndTheJournalsIsUtc) {
    profile->addFuel(0);
    // 120 minutes of offset are 7200 seconds. The tolerance is there because the stamps are
    // doubles counting days, and at about 46000 days one step is a little under a microsecond.
    EXPECT_NEAR(ProfileClock::SecondsBetween(ProfileClock::UtcNowOle(), profile->LastSyncTime), 7200.0, 1e-3);
    EXPECT_DOUBLE_EQ(ProfileClock::UtcNowOle(), engine::WallClock::ToOADate(kNowUtc));
}

TEST_F(FuelTest, FuelChangedCarriesTheChange) {
    std::vector<GameData::EventData> seen;
    auto token = profile->OnFuelChanged.Subscribe([&](GameData*, GameData::EventData data) { seen.push_back(data); });
    // With no waiting time to credit, the only change the event can report is the -1 passed in.
    profile->LastSyncTime = LocalMinutesAgo(0);
    profile->addFuel(-1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], GameData::EventData(-1.0f));
}

TEST_F(FuelTest, ARaceNeedsOneWholeUnit) {
    for (const auto& [fuel, has] : {std::pair{0.99f, false}, std::pair{1.0f, true}, std::pair{0.0f, false}}) {
        profile->Fuel = fuel;
        EXPECT_EQ(profile->hasFuel(), has) << fuel;
    }
}

TEST_F(FuelTest, ServerValuesOutOfRangeLeaveTheBuiltInDefaults) {
    struct Case {
        const char* name;
        const char* text;
        int slots, refill;
    };
    const Case cases[] = {
        {"FuelSlotRefillTime", "0", 10, 20},
        {"FuelSlotRefillTime", "-5", 10, 20},
        {"FuelSlotRefillTime", "abc", 10, 20},
        {"FuelSlotRefillTime", "30", 10, 30},
        {"TotalFuelSlots", "0", 10, 20},
        {"TotalFuelSlots", "-3", 10, 20},
        {"TotalFuelSlots", "12", 12, 20},
    };
    for (const Case& c : cases) {
        // The settings outlive a row: without the reset, the accepted refill time of 30 would
        // still be there when the slot rows expect 20.
        NetworkChecker::ResetFuelToDefaults();
        NetworkChecker::ApplyServerVariable(c.name, c.text);
        EXPECT_EQ(NetworkChecker::TotalFuelSlots(), c.slots) << c.name << " = " << c.text;
        EXPECT_EQ(NetworkChecker::FuelSlotRefillTime(), c.refill) << c.name << " = " << c.text;
    }
    // A previously good value is replaced by the default, not kept, when the next one is out of range.
    NetworkChecker::SetFuelSlotRefillTime(40);
    NetworkChecker::SetFuelSlotRefillTime(0);
    EXPECT_EQ(NetworkChecker::FuelSlotRefillTime(), 20);
}

// A refill time of zero used as a divisor would give infinity after 30 minutes and 0 / 0 when no
// time has passed. With the default of 20 the credit is 30 / 20 = 1.5.
TEST_F(FuelTest, WithAZeroRefillTimeFromTheServerFuelStillRefillsAtTheDefaultPace) {
    NetworkChecker::ApplyServerVariable("FuelSlotRefillTime", "0");
    NetworkChecker::ApplyServerVariable("TotalFuelSlots", "0");
    profile->Fuel = 3.0f;
    profile->LastSyncTime = LocalMinutesAgo(30);
    profile->addFuel(0);
    EXPECT_FLOAT_EQ(profile->Fuel, 4.5f);
    profile->LastSyncTime = LocalMinutesAgo(0);
    profile->addFuel(0);   // no time passed: no NaN
    EXPECT_FLOAT_EQ(profile->Fuel, 4.5f);
    // 4.5 + 20 = 24.5 comes down to 10, which shows that the slot count of "0" was not taken over
    // either.
    profile->addFuel(20);
    EXPECT_FLOAT_EQ(profile->Fuel, 10.0f);
}

TEST_F(FuelTest, NonFiniteFuelNeitherLoadsNorStaysAndRacesStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A stored profile whose fuel is not finite reads with a new profile's tank.
    for (const float stored : {nan, inf, -inf}) {
        profile->Fuel = stored;
        profile->SaveProfile();
        // Dropping the profiles in memory makes Current read the saved file again.
        GameData::ClearProfiles();
        profile = GameData::Current();
        EXPECT_FLOAT_EQ(profile->Fuel, GameData::kNewProfileFuel) << stored;
        EXPECT_TRUE(profile->hasFuel()) << stored;
    }
    // Nothing addFuel is given or finds leaves a value that is not a number.
    struct Case {
        float fuel;
        float value;
        float expected;
    };
    // A tank that is not finite is made full before the argument is added: infinity with -1 gives
    // 9, where limiting only the sum would give 10. A NaN argument counts as no change, while an
    // infinite one runs into the nearer limit.
    const Case cases[] = {
        {nan, 0, 10.0f},   {nan, -1, 9.0f},   {inf, -1, 9.0f},  {-inf, 0, 10.0f},
        {3.0f, nan, 3.0f}, {3.0f, -inf, 0.0f}, {3.0f, inf, 10.0f},
    };
    for (const Case& c : cases) {
        profile->Fuel = c.fuel;
        profile->LastSyncTime = LocalMinutesAgo(0);
        profile->addFuel(c.value);
        EXPECT_FLOAT_EQ(profile->Fuel, c.expected) << c.fuel << " adding " << c.value;
        EXPECT_DOUBLE_EQ(profile->LastSyncTime, LocalMinutesAgo(0));
    }
}
