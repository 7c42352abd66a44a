#pragma once
// Reports the game's achievements to the games platform.
#include <functional>
#include <map>
#include <string>

class AchievementsHandler {
public:
    enum class Achievements : int {
        RadedHits = 0,
        FalconSitsOnCarHood = 1,
        HatsOff = 2,
        SnowManBursted = 3,
        BulbBurstSingle = 4,
        BlownTire = 5,
        RecordVideo = 6,
        Doughnut = 7,
        Wheelie = 8,
        SideWheel = 9,
        AirTime = 10,
        Goal = 11,
        FirstOnlineGoal = 12,
        LoneRanger = 13,
        WarmingUp = 14,
        WallRun = 15,
        NightWalker = 16,
        DayWalker = 17,
        Veteran = 18,
        KingOfTheField = 19,
        ArtisticStreak = 20,
        FlyingSave = 21,
        GoTurbo = 22,
        FlyingMarvel = 23,
        NitroHungry = 24,
        Champion = 25,
        WheelDeal = 26,
        RocketRage = 27,
        Rampage = 28,
        BeastMode = 29,
        Hattrick = 30,
    };

    // The value's name; the number for a value outside the enumeration.
    static std::string Name(Achievements achievement);

    // Platform id of each achievement, keyed by the value's name.
    static std::map<std::string, std::string> achievementIds;

    // The games platform's side: whether the player is signed in, and reporting progress
    // (0 to 100) for an id, answered with success or failure.
    static std::function<bool()> IsSignedIn;
    static std::function<void(const std::string& id, double progress, std::function<void(bool)> done)> ReportProgress;

    static void Unlock(Achievements achievement);

    static void ResetToDefaults();
};
