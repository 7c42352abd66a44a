/*
 * Turns player and room records into bytes, debug text and copies. Each Write lets GameAction
 * write its part first and then appends the record's own values; the matching Read takes them back
 * in the same order. The methods here add no field names or tags of their own, so a change on one
 * side needs the same change on the other. Copies carry the recorded values but leave behind what
 * a record gained by running in a session.
 */
#include "replay/PlayerRoomActions.h"

#include "core/BinaryIO.h"
#include "replay/GameSessionRoom.h"
#include "replay/HashtableExt.h"

void SetMyPlayerAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(Id);
}

void SetMyPlayerAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    Id = reader.ReadInt32();
}

std::string SetMyPlayerAction::WriteDebug() const {
    return GameAction::WriteDebug() + "Id : " + std::to_string(Id) + " ," + "\n";
}

std::shared_ptr<GameAction> SetMyPlayerAction::Copy() {
    auto copy = std::make_shared<SetMyPlayerAction>();
    CopyHeadTo(*copy);
    copy->Id = Id;
    return copy;
}

void SetPlayerTeamAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(playerId);
    // The enum goes out as a full 32-bit value whatever its own width, and Read casts it back from
    // the same width. GetMemSize counts on this: 10 + 4 for playerId + 4 for the team = 18.
    writer.WriteInt32(static_cast<std::int32_t>(team));
}

void SetPlayerTeamAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    playerId = reader.ReadInt32();
    team = static_cast<FootballTeam>(reader.ReadInt32());
}

std::string SetPlayerTeamAction::WriteDebug() const {
    return GameAction::WriteDebug() + "playerId : " + std::to_string(playerId) + ", team : " + FootballTeamName(team) +
           "\n";
}

std::shared_ptr<GameAction> SetPlayerTeamAction::Copy() {
    auto copy = std::make_shared<SetPlayerTeamAction>();
    CopyHeadTo(*copy);
    copy->playerId = playerId;
    copy->team = team;
    return copy;
}

// An absent room is measured as a default-built one because Write puts such a room in its place;
// counting only 10 here would disagree with what is written.
int SetRoomAction::GetMemSize() const { return 10 + (Room ? Room->GetMemSize() : GameSessionRoom().GetMemSize()); }

void SetRoomAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    if (Room) Room->Write(writer);
    else GameSessionRoom().Write(writer);
}

void SetRoomAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    // A new room each time: Start hands this pointer to the session, so reading into the old
    // object could change a room that a session already holds.
    Room = std::make_shared<GameSessionRoom>();
    Room->Read(reader);
}

std::string SetRoomAction::WriteDebug() const {
    return GameAction::WriteDebug() + (Room ? Room->WriteDebug() : GameSessionRoom().WriteDebug()) + "\n";
}

std::shared_ptr<GameAction> SetRoomAction::Copy() {
    auto copy = std::make_shared<SetRoomAction>();
    CopyHeadTo(*copy);
    // The copy asks for a room of its own instead of sharing the pointer, because an applied room
    // belongs to its session and later property changes go into it. No room stays no room.
    if (Room) copy->Room = Room->Copy();
    return copy;
}

int ChangeRoomAction::GetMemSize() const { return 10 + HashtableExt::GetMemSize(prop); }

void ChangeRoomAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    HashtableExt::Write(prop, writer);
}

void ChangeRoomAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    // Starts from an empty table, so a record read twice keeps no keys from the first reading.
    prop = PropertyTable();
    HashtableExt::Read(prop, reader);
}

std::string ChangeRoomAction::WriteDebug() const {
    return GameAction::WriteDebug() + HashtableExt::WriteDebug(prop) + "\n";
}

std::shared_ptr<GameAction> ChangeRoomAction::Copy() {
    auto copy = std::make_shared<ChangeRoomAction>();
    CopyHeadTo(*copy);
    // oldProp is not taken along; the copy fills its own on its first forward start.
    copy->prop = HashtableExt::Copy(prop);
    return copy;
}

void SetPlayerScoreAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    // The order of this list is the stored order and must match the one in Read. A counter added
    // here also adds 4 to GetMemSize.
    for (std::int32_t v : {PlayerId, GoalCount, CapturedGoals, WinCount, LoseCount, DrawCount, HighScoreCount,
                           HattrickCount, SaveGoalCount, ShameGoalCount, PoolShotCount, OvertimeGoalCount,
                           LongGoalCount}) {
        writer.WriteInt32(v);
    }
}

void SetPlayerScoreAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    // Pointers let the loop store into the members themselves; a list of values would only hold
    // copies.
    for (std::int32_t* v : {&PlayerId, &GoalCount, &CapturedGoals, &WinCount, &LoseCount, &DrawCount, &HighScoreCount,
                            &HattrickCount, &SaveGoalCount, &ShameGoalCount, &PoolShotCount, &OvertimeGoalCount,
                            &LongGoalCount}) {
        *v = reader.ReadInt32();
    }
}

std::shared_ptr<GameAction> SetPlayerScoreAction::Copy() {
    // The copy constructor brings the head and all thirteen numbers at once, so CopyHeadTo is not
    // needed. It also brings the run state, which the next lines clear so that the copy can be
    // started afresh.
    auto copy = std::make_shared<SetPlayerScoreAction>(*this);
    copy->startCalled = false;
    copy->endCalled = false;
    copy->byPlayer = nullptr;
    copy->applyRoutine = {};
    return copy;
}
