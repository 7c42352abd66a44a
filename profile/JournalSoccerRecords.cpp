/*
 * Saves, loads and prints the car soccer records. A field goes out and comes back at the same
 * place in Write and Read, after the base class part, and no marker is written to show where a
 * field starts. GoalV1 lays out its whole content itself, whereas GoalV2 and SaveGoalV1 call the
 * previous version and add one flag at the end. Records without fields define DumpText alone and
 * inherit the rest.
 */
#include "profile/JournalSoccerRecords.h"

#include "profile/JournalFields.h"
#include "core/BinaryIO.h"

using JournalFields::ReadXYZ;
using JournalFields::WriteXYZ;
using JournalText::Position;

void GoalV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, pos_x, pos_y, pos_z);
}

void GoalV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, pos_x, pos_y, pos_z);
}

std::string GoalV0::DumpText() const { return "GoalV0, Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z); }

// Win, lose and draw have the same layout; the result is carried by the type id (56, 57 or 58), so
// the right class must be chosen when recording.
void FootballWinV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(myId);
}

void FootballWinV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    myId = r.ReadString();
}

// myId is saved but left out of the text.
std::string FootballWinV0::DumpText() const { return "Football Win, Time = " + TimeText(); }

void FootballLoseV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(myId);
}

void FootballLoseV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    myId = r.ReadString();
}

std::string FootballLoseV0::DumpText() const { return "Football Lose, Time = " + TimeText(); }

void FootballDrawV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteString(myId);
}

void FootballDrawV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    myId = r.ReadString();
}

std::string FootballDrawV0::DumpText() const { return "Football Draw, Time = " + TimeText(); }

std::string CompleteGameV0::DumpText() const { return "CompleteGame, Time = " + TimeText(); }
std::string HighestScoreV0::DumpText() const { return "HighestScore, Time = " + TimeText(); }
std::string HotTrickV0::DumpText() const { return "HotTrickV0, Time = " + TimeText(); }

void SaveGoalV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    // Position goes before direction. Both have the same shape, so exchanging them on one side
    // would load without an error and mix up the two.
    WriteXYZ(w, ballPos_x, ballPos_y, ballPos_z);
    WriteXYZ(w, ballDir_x, ballDir_y, ballDir_z);
    w.WriteInt32(goal);
}

void SaveGoalV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, ballPos_x, ballPos_y, ballPos_z);
    ReadXYZ(r, ballDir_x, ballDir_y, ballDir_z);
    goal = r.ReadInt32();
}

std::string SaveGoalV0::DumpText() const { return "SaveGoalV0, Time = " + TimeText(); }

std::string ShameGoalV0::DumpText() const { return "ShameGoalV0, Time = " + TimeText(); }

void PoolShotGoalV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    // Two floats in a row, so here too a swapped order would go unnoticed when reading.
    w.WriteSingle(carHitTime);
    w.WriteSingle(ballHitTime);
}

void PoolShotGoalV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    carHitTime = r.ReadSingle();
    ballHitTime = r.ReadSingle();
}

std::string PoolShotGoalV0::DumpText() const { return "PoolShotGoalV0, Time = " + TimeText(); }

std::string OvertimeGoalV0::DumpText() const { return "OvertimeGoalV0, Time = " + TimeText(); }

void LongGoalV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, hitPos_x, hitPos_y, hitPos_z);
}

void LongGoalV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, hitPos_x, hitPos_y, hitPos_z);
}

std::string LongGoalV0::DumpText() const { return "LongGoalV0, Time = " + TimeText(); }

void ExtraTimeAddedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteSingle(period);
}

void ExtraTimeAddedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    period = r.ReadSingle();
}

std::string ExtraTimeAddedV0::DumpText() const { return "ExtraTimeAddedV0, Time = " + TimeText(); }

void GoalV1::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, pos_x, pos_y, pos_z);
    // Written even when empty, so that team is always the next field for the reader.
    w.WriteString(byPlayer);
    w.WriteInt32(team);
    w.WriteInt32(goal);
}

void GoalV1::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, pos_x, pos_y, pos_z);
    byPlayer = r.ReadString();
    team = r.ReadInt32();
    goal = r.ReadInt32();
}

std::string GoalV1::DumpText() const { return "GoalV1, Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z); }

// The bytes are those of SaveGoalV0 followed by one bool. A field added to SaveGoalV0 would land
// before grounded and change both formats.
void SaveGoalV1::Write(BinaryWriter& w) const {
    SaveGoalV0::Write(w);
    w.WriteBool(grounded);
}

void SaveGoalV1::Read(BinaryReader& r) {
    SaveGoalV0::Read(r);
    grounded = r.ReadBool();
}

std::string SaveGoalV1::DumpText() const { return "SaveGoalV1, Time = " + TimeText(); }

// The calls nest: ActionV0's part, then position, byPlayer, team and goal from GoalV1, then
// grounded.
void GoalV2::Write(BinaryWriter& w) const {
    GoalV1::Write(w);
    w.WriteBool(grounded);
}

void GoalV2::Read(BinaryReader& r) {
    GoalV1::Read(r);
    grounded = r.ReadBool();
}

// Overridden because GoalV1's text has its own class name fixed in it.
std::string GoalV2::DumpText() const { return "GoalV2, Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z); }
