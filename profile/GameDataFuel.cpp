// Fuel, experience and level of the profile.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/Debug.h"
#include "startup/NetworkChecker.h"
#include "profile/GameData.h"
#include "profile/ProfileClock.h"

bool GameData::hasFuel() const { return Fuel >= 1.0f; }

void GameData::chargeFuelByWaitingTime() {
    const double now = ProfileClock::LocalNowOle();
    const auto elapsed = static_cast<float>(ProfileClock::SecondsBetween(LastSyncTime, now));
    Fuel += elapsed / 60.0f / static_cast<float>(NetworkChecker::FuelSlotRefillTime());
    LastSyncTime = now;
}

void GameData::addFuel(float value) {
    // A NaN would pass the clamp and stay for good.
    if (!std::isfinite(Fuel)) {
        Debug::LogError("GameData : the fuel is not a finite number; it starts again from a new profile's fuel");
        Fuel = kNewProfileFuel;
    }
    chargeFuelByWaitingTime();
    const float change = std::isnan(value) ? 0.0f : value;   // infinities are bounded below
    Fuel = std::clamp(Fuel + change, 0.0f, static_cast<float>(NetworkChecker::TotalFuelSlots()));
    LastSyncTime = ProfileClock::LocalNowOle();
    OnFuelChanged.Raise(this, value);
}

namespace {

// A total plus a count, kept inside the int range (the server sets the totals).
void AddClamped(int& total, int count) {
    total = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total} + count, INT_MIN, INT_MAX));
}

} // namespace

void GameData::addXP(int count) {
    for (int* total : {&MYXP, &day_xp, &week_xp, &month_xp, &competition_xp}) AddClamped(*total, count);
    OnAddXP.Raise(this, count);
}

int GameData::ShownLevel(float level) { return static_cast<int>(level); }

int GameData::ShownLevelPercent(float level) {
    return static_cast<int>((level - static_cast<float>(static_cast<int>(level))) * 100.0f);
}
