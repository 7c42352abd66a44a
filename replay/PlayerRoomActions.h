/*
 * Declares five records that share one life cycle: filled by code or by Read, stored by Write, and
 * carried out on a session through Apply or Start. Apply is a routine that can wait and ends by
 * calling Start, which makes the change at once; its forward flag tells the direction. TypeId is
 * set in each constructor and is the number that marks the kind of record. GetMemSize has to
 * follow Write: each is 10 plus the size of the record's own values.
 */
#pragma once
// Records of the session's players and room: the local player (16), a team change (19),
// the room snapshot (28), changed room properties (29) and a player's reported score (30).
#include <memory>
#include <string>

#include "replay/FootballTeam.h"
#include "replay/GameAction.h"
#include "replay/PropertyTable.h"

// Names are enough here, since the records hold these types only through shared_ptr and the full
// definitions are included where the members are used.
class GameSessionRoom;
class GameSessionPlayer;

// Applied after the player with this Id is in the session, since the lookup happens once and is
// not repeated.
class SetMyPlayerAction : public GameAction {
public:
    SetMyPlayerAction() { TypeId = 16; }
    std::int32_t Id = 0;

    const char* TypeName() const override { return "SetMyPlayerAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // 10 + 4 for the one int32, Id.
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Moves one player to another team and clears that player's goal and own-side goal tallies on the
// way; the former team is not kept, so a backward start sets the same team again.
class SetPlayerTeamAction : public GameAction {
public:
    SetPlayerTeamAction() { TypeId = 19; }
    std::int32_t playerId = 0;
    FootballTeam team = FootballTeam::None;

    const char* TypeName() const override { return "SetPlayerTeamAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // 10 + 4 for playerId + 4 for the team, which is stored as an int32.
    int GetMemSize() const override { return 18; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Replaces the session's whole room, where ChangeRoomAction alters single properties of the room
// already there. It therefore has to come before the changes that build on it.
class SetRoomAction : public GameAction {
public:
    SetRoomAction() { TypeId = 28; }
    // Becomes the session's room itself when applied; an absent room writes as an empty one.
    std::shared_ptr<GameSessionRoom> Room;

    const char* TypeName() const override { return "SetRoomAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // Not a constant as in the fixed-size records: it depends on the content of the room.
    int GetMemSize() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// The one record here that can be undone: a forward start saves the replaced values in oldProp and
// a backward start puts them back.
class ChangeRoomAction : public GameAction {
public:
    ChangeRoomAction() { TypeId = 29; }
    PropertyTable prop;      // the changed properties
    PropertyTable oldProp;   // their values before the forward start; memory only

    const char* TypeName() const override { return "ChangeRoomAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    int GetMemSize() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Carries totals, not increments, so the same record applied twice gives the same result as once.
class SetPlayerScoreAction : public GameAction {
public:
    SetPlayerScoreAction() { TypeId = 30; }
    // Used to look up byPlayer when the record is applied; the link itself cannot be stored.
    std::int32_t PlayerId = 0;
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
    std::shared_ptr<GameSessionPlayer> byPlayer;   // run-time link, never written nor copied

    const char* TypeName() const override { return "SetPlayerScoreAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // 10 + 13 int32 values of 4 bytes = 62; PlayerId is one of the thirteen.
    int GetMemSize() const override { return 62; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    // The debug text holds just the common part and a line end, without the counters.
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};
