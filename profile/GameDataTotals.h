/*
 * Keeps the player's progress as plain values, each with the default that a fresh profile starts
 * from. The recorders of GameData raise the stunt fields while the player drives, and
 * GameData::SetData lets the server's reply update the totals. Times are sums of seconds, the
 * done_ flags are handed to the badge code, and the numbered stunt counters tell how often a
 * session reached a multiple of that number.
 */
#pragma once
// The player's totals, counters and badge flags held by a profile (GameData). The profile
// file stores most of them; the rest come from the server only.
#include <map>
#include <optional>
#include <string>

struct GameDataTotals {
    int Coins = 0;
    int Gems = 0;
    int FootballWinCount = 0;
    int FootballLoseCount = 0;
    int FootballDrawCount = 0;
    int CompleteGameCount = 0;
    int HighestScoreCount = 0;
    int HotTrickCount = 0;
    int SaveGoalCount = 0;
    int ShameGoalCount = 0;
    int PoolShotCount = 0;
    int OverTimeGoalsCount = 0;
    int LongGoalCount = 0;
    int ExtraTimeAddedCount = 0;
    int GoalsCount = 0;
    int Score = 0;
    bool done_Goal = false;
    int GoalCount = 0;
    int ConeEasyCount = 0;
    int ConeMediumCount = 0;
    int ConeHardCount = 0;
    int ConeMultiCount = 0;
    int MYXP = 0;
    int day_xp = 0;
    int week_xp = 0;
    int month_xp = 0;
    // Counts wheelies of at least one second, while WheeliePeriod sums shorter ones too.
    int wheelie_v1 = 0;
    float WheeliePeriod = 0;
    float WallWalkPeriod = 0;
    // Longest single air time; like AirTimeTotal it ignores periods under one second.
    float AirTimeBest = 0;
    float AirTimeTotal = 0;
    int Wheelie1 = 0;
    int Wheelie2 = 0;
    int Wheelie3 = 0;
    int Wheelie4 = 0;
    // Shared by front and rear wheelies; side wheelies use done_SideWheel.
    bool done_Wheelie = false;
    bool done_SideWheel = false;
    bool done_BlownTire = false;
    // Four bursts in one session, counted from zero, add 2 here and 1 to TyreBurst4.
    int TyreBurst2 = 0;
    int TyreBurst4 = 0;
    bool done_BulbBurstSingle = false;
    int BulbBurst5 = 0;
    int BulbBurst20 = 0;
    int BulbBurst200 = 0;
    bool done_Doughnut = false;
    // Fifty donuts in one session add 5 here, 2 to Donut20 and 1 to Donut50.
    int Donut10 = 0;
    int Donut20 = 0;
    int Donut50 = 0;
    int FireDriftSolo = 0;
    int FireDriftMulti = 0;
    int FireDriftMulti5 = 0;
    int VideoRecordedCount = 0;
    bool done_RecordVideo = false;
    int CreditVisit = 0;
    // An empty optional means no time at all, which differs from an empty text.
    std::optional<std::string> DuneTime;   // the server's dune time as decimal text
    int dune_1_seconds = 0;
    int dune_2_seconds = 0;
    int dune_3_seconds = 0;
    int dune_4_seconds = 0;
    int dune_5_seconds = 0;
    int snowman_hit = 0;
    // Decides the XP of the next hit: 500 while false, the smaller repeat amount afterwards.
    bool done_SnowManBursted = false;
    int snowman_hat_off = 0;
    bool done_HatsOff = false;
    int DidValidateScore = 0;
    int gold_medals = 0;
    int silver_medals = 0;
    int bronze_medals = 0;
    int ad_video_watched_max = 50;
    int ad_video_watched = 0;
    int profile_page_visited = 0;
    int falcon_sits_on_car_hood = 0;
    bool done_FalconSitsOnCarHood = false;
    int raded_hits = 0;
    bool done_RadedHits = false;
    int rank = 10000;
    std::map<std::string, int> ad_video_watched_cars;   // rewarded videos per car id
    bool firstTimeOnlineGoal = false;
    bool loneRanger = false;
    bool warmingUp = false;
    // The online share of WallWalkPeriod; 300 seconds reach the wallRun badge.
    float WallWalkPeriodOnline = 0;
    bool wallRun = false;
    bool Nightwalker = false;
    bool Daywalker = false;
    bool Veteran = false;
    int onlineNightModeCount = 0;
    int onlineDayModeCount = 0;
    int totalOnlineGamesCount = 0;
    bool KingOfTheField = false;
    int winOnlineGamesCount = 0;
    bool ArtisticStreak = false;
    bool FlyingKick = false;
    bool FlyingSave = false;
    int saveDecalCount = 0;
    int flyGoalSaveCount = 0;
    int flyGoalKickCount = 0;
    int freeModeCount = 0;
    int onlineGoalsCount = 0;
    // GoTurbo is reached at 300 seconds here, FlyingMarvel at 600 seconds of totalOnlineJumpTime.
    float totalOnlineNosTime = 0;
    float sessionBestOnlineNosTime = 0;
    float totalOnlineJumpTime = 0;
    float sessionBestOnlineJumpTime = 0;
    bool GoTurbo = false;
    bool FlyingMarvel = false;
    bool NitroHungry = false;
    bool Champion = false;
    bool WheelDeal = false;
    bool RocketRage = false;
    bool Rampage = false;
    bool BeastMode = false;
    bool Hattrick = false;
    float Fuel = 0;            // fuel units
    // The unit is days, so twelve hours are 0.5.
    double LastSyncTime = 0;   // local time of the last fuel update, OLE-automation date
    // A value of 3.25 is level 3 with a quarter of the way to level 4 done.
    float Level = 1;           // level number and, in the fraction, the progress to the next
    int LevelXP = 0;
    int CoinAdsCount = 0;

    // Not stored in the profile file.
    int competition_xp = 0;
    std::map<std::string, int> share_clicked;
    double raceTime = 0;
    int freeGoalMax = 0;
    int onlineGoalMax = 0;
    bool done_AirTime = false;

    // Compares every field, also those not stored in the file, and a new field joins by itself.
    // Floats must match exactly.
    bool operator==(const GameDataTotals&) const = default;
};
