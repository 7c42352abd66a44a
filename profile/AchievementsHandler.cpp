/*
 * Turns an achievement value into its name, finds the platform id stored under that name and hands
 * a report of full progress to a callback supplied from outside. The id table and both callbacks
 * are static and replaceable; with the defaults nobody is signed in, so an unlock ends after its
 * first log line.
 */
#include "profile/AchievementsHandler.h"

#include "core/Debug.h"

namespace {

// Indexed by the enumeration's number, so the order must match Achievements: entry 11 is "Goal",
// as is the value 11.
const char* const kNames[] = {
    "RadedHits", "FalconSitsOnCarHood", "HatsOff", "SnowManBursted", "BulbBurstSingle", "BlownTire", "RecordVideo",
    "Doughnut", "Wheelie", "SideWheel", "AirTime", "Goal", "FirstOnlineGoal", "LoneRanger", "WarmingUp", "WallRun",
    "NightWalker", "DayWalker", "Veteran", "KingOfTheField", "ArtisticStreak", "FlyingSave", "GoTurbo", "FlyingMarvel",
    "NitroHungry", "Champion", "WheelDeal", "RocketRage", "Rampage", "BeastMode", "Hattrick",
};
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

// The platform console's ids: 0 to 11 from the first project, 12 to 30 from the second.
std::map<std::string, std::string> DefaultIds() {
    std::map<std::string, std::string> ids;
    // Index 11, "Goal", gets "brimhalt.a.Goal"; index 12 gets "brimhalt.b.FirstOnlineGoal".
    for (int i = 0; i < kCount; ++i)
        ids[kNames[i]] = std::string(i < 12 ? "brimhalt.a." : "brimhalt.b.") + kNames[i];
    return ids;
}

} // namespace

std::map<std::string, std::string> AchievementsHandler::achievementIds = DefaultIds();
std::function<bool()> AchievementsHandler::IsSignedIn = [] { return false; };
std::function<void(const std::string&, double, std::function<void(bool)>)> AchievementsHandler::ReportProgress;

std::string AchievementsHandler::Name(Achievements achievement) {
    const int value = static_cast<int>(achievement);
    // The value 31 gives "31", which has no entry in the default table, so Unlock logs an error
    // for it.
    return value >= 0 && value < kCount ? kNames[value] : std::to_string(value);
}

void AchievementsHandler::Unlock(Achievements achievement) {
    const std::string name = Name(achievement);
    Debug::Log("<Color=green>unlock achievement " + name + "</color>");
    auto it = achievementIds.find(name);
    if (it == achievementIds.end()) {
        Debug::LogError("Can not find achievementName : " + name);
        return;
    }
    const std::string& id = it->second;
    if (id.empty()) {
        Debug::Log("Achievement Id not found -- name : " + name + "  -- id : " + id);
        return;
    }
    // Calling an empty std::function throws, so IsSignedIn is tested before it is called and
    // ReportProgress before the report.
    if (!IsSignedIn || !IsSignedIn() || !ReportProgress) return;   // nothing is kept for later
    ReportProgress(id, 100.0, [](bool success) {
        Debug::Log(std::string("Achievement Unlocked -- Status : ") + (success ? "True" : "False"));
    });
}

void AchievementsHandler::ResetToDefaults() {
    achievementIds = DefaultIds();
    IsSignedIn = [] { return false; };
    ReportProgress = nullptr;
}
