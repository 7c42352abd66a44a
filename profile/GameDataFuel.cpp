// Fuel, experience and level of the profile.
#include <algorithm>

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
    chargeFuelByWaitingTime();
    Fuel = std::clamp(Fuel + value, 0.0f, static_cast<float>(NetworkChecker::TotalFuelSlots()));
    LastSyncTime = ProfileClock::LocalNowOle();
    OnFuelChanged.Raise(this, value);
}

void GameData::addXP(int count) {
    MYXP += count;
    day_xp += count;
    week_xp += count;
    month_xp += count;
    competition_xp += count;
    OnAddXP.Raise(this, count);
}

int GameData::ShownLevel(float level) { return static_cast<int>(level); }

int GameData::ShownLevelPercent(float level) {
    return static_cast<int>((level - static_cast<float>(static_cast<int>(level))) * 100.0f);
}
