// The changes of records a server answer has not seen, made again on the answer's totals.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "profile/GameDataTotals.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalSessionRecords.h"
#include "profile/UnsentRecords.h"

namespace {

// An empty car makes a video tied to no car, and the cases depend on that: with fuel set, "" takes
// a tank of 3 to 4, while "car_gt" leaves it at 3.
std::unique_ptr<ActionV0> Video(const std::string& car, bool fuel, bool coins) {
    auto record = std::make_unique<VideoAdWatchedV4>();
    record->car = car;
    record->fuelReward = fuel;
    record->coinsReward = coins;
    return record;
}

std::unique_ptr<ActionV0> Bought(const std::string& product) {
    auto record = std::make_unique<BuyFromVMV0>();
    record->productId = product;
    return record;
}

// The count may be negative, which is how a spending is written: Coins(-500) takes 500 away.
std::unique_ptr<ActionV0> Coins(int count) {
    auto record = std::make_unique<AddCoinV0>();
    record->coinCount = count;
    return record;
}

} // namespace

TEST(UnsentRecordsTest, FuelRecordsChangeTheAnswersTankInOrderAndStayInsideTheSlots) {
    struct Case {
        const char* what;
        float answered;
        // The case holds a maker and not the record, because a unique_ptr cannot be copied out of
        // the initializer list that fills the table.
        std::function<std::unique_ptr<ActionV0>()> record;
        float expected;
    };
    const Case cases[] = {
        {"a start takes one", 9, [] { return std::make_unique<DeductFuelV0>(); }, 8},
        {"never below 0", 0.5f, [] { return std::make_unique<DeductFuelV0>(); }, 0},
        {"a fuel video adds one", 3, [] { return Video("", true, false); }, 4},
        {"never above the slots", 10, [] { return Video("", true, false); }, 10},
        {"a car's video gives no fuel", 3, [] { return Video("car_gt", true, false); }, 3},
        {"a bought refill fills", 2, [] { return Bought("JQS_Fuel_Refill"); }, 10},
        {"another purchase leaves it", 2, [] { return Bought("jqs_nos_pack"); }, 2},
        {"coins leave it", 2, [] { return Coins(40); }, 2},
    };
    for (const Case& c : cases) {
        GameDataTotals totals;
        totals.Fuel = c.answered;
        // The last argument is the number of slots and so the upper limit: 10 + 1 stays 10, and
        // 0.5 - 1 stops at 0. The record made here lives until the call returns.
        unsent_records::ReapplyFuel(*c.record(), totals, 10.0f);
        EXPECT_FLOAT_EQ(totals.Fuel, c.expected) << c.what;
    }
}

TEST(UnsentRecordsTest, CountsComeBackOnceEachAndCoinsNeverGoBelowZero) {
    GameDataTotals totals;
    totals.Coins = 100;
    totals.ad_video_watched_cars = {{"car_gt", 2}};
    // Order matters for the coins: 100 + 40 is 140, then -500 stops at 0. The car's video moves
    // only that car's count from 2 to 3; the one without a car adds one to the general count and,
    // for its coin reward, one to CoinAdsCount, yet leaves the coins at 0.
    for (const auto& record : {Coins(40), Coins(-500), Video("car_gt", false, false), Video("", false, true)})
        unsent_records::ReapplyCounts(*record, totals);
    EXPECT_EQ(totals.Coins, 0);
    EXPECT_EQ(totals.ad_video_watched_cars.at("car_gt"), 3);
    EXPECT_EQ(totals.ad_video_watched, 1);
    EXPECT_EQ(totals.CoinAdsCount, 1);
}
