#pragma once
// One player of a session (local, remote or computer driver): the shared properties that
// its record carries, the match's score counters and the run-time fields.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"
#include "replay/PropertyTable.h"
#include "platform/RoomTypes.h"

namespace engine { class Texture2D; }
class BinaryReader;
class BinaryWriter;

class GameSessionPlayer {
public:
    // Points per counter of the football scoring table.
    struct ScoreWeights {
        int Football_Goal_Count = 0;
        int Football_Win = 0;
        int Football_Lose = 0;
        int Football_Draw = 0;
        int Football_Highest_Score = 0;
        int Football_Hattrick = 0;
        int Football_Save_Goal = 0;
        int Football_Shame_Goal = 0;
        int Football_Pool_Shot_Goal = 0;
        int Football_Overtime_Goal = 0;
        int Football_Long_Goal = 0;
    };

    // Smallest encoded record: every text empty and no image.
    static constexpr std::size_t kMinRecordSize = 67;

    GameSessionPlayer() = default;
    GameSessionPlayer(bool isLocal, int id, std::string name);

    std::string name;
    std::int32_t id = -1;
    FootballTeam team = FootballTeam::None;
    bool isLocal = false;
    std::int32_t ping = 0;
    bool isMasterClient = false;
    bool watcher = false;
    std::array<bool, 4> carriedFlags{};
    std::vector<std::uint8_t> Image;      // encoded avatar; empty when none
    std::string Country;
    std::string profileId;
    std::string bundle;
    bool gameIsPlaying = false;
    double sessionTime = 0.0;
    bool levelIsLoaded = false;
    std::int64_t ServerTime = 0;
    std::string carriedText;
    double version = 0.0;
    float rank = 0.0f;
    bool readyToStart = false;
    std::string CarID;
    bool gameStarted = false;
    std::string platform;
    engine::Vector3 lastBallHitPos{};
    std::int32_t GoalCount = 0;
    std::int32_t CapturedGoals = 0;
    std::int32_t WinCount = 0;
    std::int32_t LoseCount = 0;
    std::int32_t DrawCount = 0;
    std::int32_t HighScoreCount = 0;
    std::int32_t HattrickCount = 0;
    std::int32_t SaveGoalCount = 0;
    std::int32_t ShameGoalCount = 0;
    std::int32_t PoolShotCount = 0;
    std::int32_t OvertimeGoalCount = 0;
    std::int32_t LongGoalCount = 0;
    float lastBallHitTime = 0.0f;
    std::string TeamName;
    bool isAI = false;
    std::string prefab;
    std::string customizationFile;
    float serializeVersion = 0.1f;
    // Run-time only: the downloaded avatar and a computer driver's pose.
    std::shared_ptr<engine::Texture2D> image;
    engine::Vector3 pos{};
    engine::Quaternion rot{};
    platform::RoomPlayer realOwner;   // the room-service player it was filled from

    void Write(BinaryWriter& writer) const;
    // isMasterClient is false after reading, whatever the record holds.
    void Read(BinaryReader& reader);
    std::shared_ptr<GameSessionPlayer> Copy() const;
    // From a room-service player: nickname, actor number, the two flags and its properties.
    void FillFrom(const std::string& nickName, int actorNumber, bool local, bool masterClient,
                  const PropertyTable& properties);
    // The same from the room service's player, remembered as realOwner.
    void FillFrom(const platform::RoomPlayer& networkPlayer);

    void ResetScore();
    int GetScore() const { return GoalCount - ShameGoalCount; }
    int GetStateScore(const ScoreWeights& weights) const;
    int GetMemSize() const;
    std::string WriteDebug() const;
};
