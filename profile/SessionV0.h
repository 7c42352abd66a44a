#pragma once
// The profile's in-memory summary of the running session. It has no journal type id,
// so the writer never writes it.
#include <cstdint>

#include "profile/ActionV0.h"

class SessionV0 : public ActionV0 {
public:
    enum class GameDifficulty : std::uint8_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

    float version = 0.1f;
    int Mode = 100;       // GameSession::Mode
    int GameType = 0;     // GameSession::GameType
    std::int32_t StartTime = 0;
    std::int32_t EndTime = 0;
    GameDifficulty Difficulty = GameDifficulty::None;
    std::int32_t CarOwn = 0;
    std::int32_t FireDrift = 0;
    std::int32_t Donut = 0;
    float Wheelie = 0;
    std::int32_t WheelieFront = 0;
    std::int32_t WheelieRear = 0;
    std::int32_t WheelieSide = 0;
    std::int32_t TyreBurst = 0;
    std::int32_t BulbBurst = 0;
    std::int32_t SnowManBursted = 0;
    std::int32_t HatsOff = 0;
    std::int32_t VideoRecorded = 0;
    float NosUsed = 0;
    std::int32_t SmokeUsed = 0;
    std::int32_t WallWalk = 0;
    std::int32_t freeGoalCount = 0;
    std::int32_t onlineGoalCount = 0;
};
