#pragma once
// Goal records: the ball entering a goal (id 8), a scored goal of the ball modes (25) and
// a captured goal of capture the field (26). The undo fields are memory only.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "replay/FootballTeam.h"
#include "replay/GameAction.h"

class FootballGoal;
class GameSessionPlayer;

// The scorer's twelve counters before a goal.
struct ScoreCounters {
    // The twelve counters of a player, copied out and back.
    static ScoreCounters Of(const GameSessionPlayer& player);
    void WriteTo(GameSessionPlayer& player) const;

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
    // The goal, found by GoalId on first need; never written nor copied.
    engine::Ref<FootballGoal> goal;

    const char* TypeName() const override { return "GotGoalAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override { return 18; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;

private:
    bool kept_ = false;       // a forward start remembered the lists and the holder
    bool keptScorer_ = false; // ... and the scorer's counters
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
    // The scorer, found by ByPlayerId on first need; never written nor copied.
    std::weak_ptr<GameSessionPlayer> byPlayer;

    void storePlayerValues();
    void restorePlayerValues();

    const char* TypeName() const override { return "GotFootballGoalAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override { return 36; }
    // The reserved int between ByPlayerId and GoalTime is written 0 and skipped on reading.
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;

private:
    bool stored_ = false;   // a forward start remembered the scorer's counters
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
    FootballTeam oldTeam = FootballTeam::None;   // the goal's holder before
    std::string oldCapturedByName;               // the goal's holder's name before
    // The session's captured lists before the goal (memory only).
    std::vector<engine::Ref<FootballGoal>> oldBlueGoalsCaptured;
    std::vector<engine::Ref<FootballGoal>> oldRedGoalsCaptured;

    const char* TypeName() const override { return "GotCaptureGoalAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override { return 29; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;

private:
    bool kept_ = false;       // a forward start remembered the lists and the holder
    bool keptScorer_ = false; // ... and the scorer's counters
};
