#pragma once
// Goal records: the ball entering a goal (id 8), a scored goal of the ball modes (25) and
// a captured goal of capture the field (26). The undo fields are memory only.
#include <climits>
#include <memory>
#include <string>

#include "replay/FootballTeam.h"
#include "replay/GameAction.h"

// The scorer's twelve counters before a goal.
struct ScoreCounters {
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
};

class GotGoalAction : public GameAction {
public:
    GotGoalAction() { TypeId = 8; }
    std::int32_t CarId = 0;
    std::int32_t GoalId = 0;
    // The team scores before the first forward start; INT_MIN until remembered.
    std::int32_t oldRedScore = INT_MIN;
    std::int32_t oldBlueScore = INT_MIN;

    const char* TypeName() const override { return "GotGoalAction"; }
    int GetMemSize() const override { return 18; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};

class GotFootballGoalAction : public GameAction {
public:
    GotFootballGoalAction() { TypeId = 25; }
    std::int32_t GoalTeam = 0;
    std::int32_t ByPlayerId = 0;
    std::int32_t GoalTime = 0;
    float HitTime = 0.0f;
    std::int32_t ExtraTimeAdded = 0;
    bool PoolShotGoal = false;
    bool LongGoal = false;
    ScoreCounters old;   // the scorer's counters before the goal

    const char* TypeName() const override { return "GotFootballGoalAction"; }
    int GetMemSize() const override { return 36; }
    // The reserved int between ByPlayerId and GoalTime is written 0 and skipped on reading.
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

class GotCaptureGoalAction : public GameAction {
public:
    GotCaptureGoalAction() { TypeId = 26; }
    std::int32_t GoalId = 0;
    std::int32_t ByPlayerId = 0;
    std::int32_t GoalTime = 0;
    float HitTime = 0.0f;
    bool IsGoldenGoal = false;
    bool PoolGoal = false;
    bool LongGoal = false;
    ScoreCounters old;
    FootballTeam oldTeam = FootballTeam::None;   // the goal's team before
    std::string oldCapturedByName;

    const char* TypeName() const override { return "GotCaptureGoalAction"; }
    int GetMemSize() const override { return 29; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};
