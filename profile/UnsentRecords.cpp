/*
 * Replays one record at a time on the given totals, choosing the change by the record's dynamic
 * type. Fuel is clamped after each replayed record, so order matters: with 5 slots and a full
 * tank, a video then a start leaves 4, while a start then a video leaves 5.
 */
#include "profile/UnsentRecords.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/ZDUtiles.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalSessionRecords.h"

namespace unsent_records {

namespace {

constexpr const char* kFuelRefillProduct = "jqs_fuel_refill";

// Adds in 64 bits before clamping, so INT_MAX plus 1 stays INT_MAX instead of overflowing.
int AddClamped(int total, std::int64_t count) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total} + count, INT_MIN, INT_MAX));
}

} // namespace

void ReapplyFuel(const ActionV0& record, GameDataTotals& totals, float slots) {
    float fuel = totals.Fuel;
    if (dynamic_cast<const DeductFuelV0*>(&record)) {
        fuel -= 1.0f;
    } else if (const auto* video = dynamic_cast<const VideoAdWatchedV3*>(&record)) {
        if (video->car.empty() && video->fuelReward) fuel += 1.0f;
    } else if (const auto* bought = dynamic_cast<const BuyFromVMV0*>(&record)) {
        if (ZDUtiles::ToLower(bought->productId) == kFuelRefillProduct) fuel = slots;
    } else {
        // Other records leave before the clamp, so they do not alter Fuel at all.
        return;
    }
    // std::clamp needs its upper bound not below the lower one, hence the floor of zero under
    // slots.
    totals.Fuel = std::clamp(fuel, 0.0f, std::max(slots, 0.0f));
}

void ReapplyCounts(const ActionV0& record, GameDataTotals& totals) {
    if (const auto* coins = dynamic_cast<const AddCoinV0*>(&record)) {
        // A negative coinCount can take coins away, but not below zero: 50 with -80 gives 0.
        totals.Coins = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{totals.Coins} + coins->coinCount, 0, INT_MAX));
    } else if (const auto* video = dynamic_cast<const VideoAdWatchedV3*>(&record)) {
        if (!video->car.empty()) {
            int& watched = totals.ad_video_watched_cars[video->car];
            watched = AddClamped(watched, 1);
            return;
        }
        totals.ad_video_watched = AddClamped(totals.ad_video_watched, 1);
        if (video->coinsReward) totals.CoinAdsCount = AddClamped(totals.CoinAdsCount, 1);
    }
}

} // namespace unsent_records
