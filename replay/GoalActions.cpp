/*
 * Serialises and duplicates the three goal records. Write and Read of a record mirror each other:
 * the shared head from GameAction goes first, then the record's own fields in a fixed order
 * without tags or lengths, so a field added, dropped or moved on one side needs the same change on
 * the other. Copy builds a fresh record of the same class, lets CopyHeadTo fill the shared part
 * and assigns the own fields one by one, so a new field also needs a line there.
 */
#include "replay/GoalActions.h"

#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

void GotGoalAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
    writer.WriteInt32(GoalId);
}

void GotGoalAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
    GoalId = reader.ReadInt32();
}

// The remembered scores stay INT_MIN in the copy, so its first forward start in a session with a
// room takes its own.
std::shared_ptr<GameAction> GotGoalAction::Copy() {
    auto copy = std::make_shared<GotGoalAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    copy->GoalId = GoalId;
    return copy;
}

void GotFootballGoalAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(GoalTeam);
    writer.WriteInt32(ByPlayerId);
    writer.WriteInt32(0);
    writer.WriteInt32(GoalTime);
    writer.WriteSingle(HitTime);
    writer.WriteInt32(ExtraTimeAdded);
    writer.WriteBool(PoolShotGoal);
    writer.WriteBool(LongGoal);
}

void GotFootballGoalAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    GoalTeam = reader.ReadInt32();
    ByPlayerId = reader.ReadInt32();
    // The result is dropped, but the read has to stay: without it GoalTime would receive the
    // reserved int and HitTime the bytes of GoalTime.
    reader.ReadInt32();
    GoalTime = reader.ReadInt32();
    HitTime = reader.ReadSingle();
    ExtraTimeAdded = reader.ReadInt32();
    PoolShotGoal = reader.ReadBool();
    LongGoal = reader.ReadBool();
}

std::string GotFootballGoalAction::WriteDebug() const {
    using U = GameSessionUtil;
    return GameAction::WriteDebug() + "GoalTeam : " + std::to_string(GoalTeam) +
           ", ByPlayerId : " + std::to_string(ByPlayerId) + ", GoalTime : " + std::to_string(GoalTime) +
           ", HitTime : " + U::FormatFloat(HitTime) + ", ExtraTimeAdded : " + std::to_string(ExtraTimeAdded) +
           ", PoolShotGoal : " + U::FormatBool(PoolShotGoal) + ", LongGoal : " + U::FormatBool(LongGoal) + "\n";
}

std::shared_ptr<GameAction> GotFootballGoalAction::Copy() {
    auto copy = std::make_shared<GotFootballGoalAction>();
    CopyHeadTo(*copy);
    copy->GoalTeam = GoalTeam;
    copy->ByPlayerId = ByPlayerId;
    copy->GoalTime = GoalTime;
    copy->HitTime = HitTime;
    copy->ExtraTimeAdded = ExtraTimeAdded;
    copy->PoolShotGoal = PoolShotGoal;
    copy->LongGoal = LongGoal;
    return copy;
}

void GotCaptureGoalAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(GoalId);
    writer.WriteInt32(ByPlayerId);
    writer.WriteInt32(GoalTime);
    writer.WriteSingle(HitTime);
    writer.WriteBool(IsGoldenGoal);
    writer.WriteBool(PoolGoal);
    writer.WriteBool(LongGoal);
}

void GotCaptureGoalAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    GoalId = reader.ReadInt32();
    ByPlayerId = reader.ReadInt32();
    GoalTime = reader.ReadInt32();
    HitTime = reader.ReadSingle();
    IsGoldenGoal = reader.ReadBool();
    PoolGoal = reader.ReadBool();
    LongGoal = reader.ReadBool();
}

std::shared_ptr<GameAction> GotCaptureGoalAction::Copy() {
    auto copy = std::make_shared<GotCaptureGoalAction>();
    CopyHeadTo(*copy);
    copy->GoalId = GoalId;
    copy->ByPlayerId = ByPlayerId;
    copy->GoalTime = GoalTime;
    copy->HitTime = HitTime;
    copy->IsGoldenGoal = IsGoldenGoal;
    copy->PoolGoal = PoolGoal;
    copy->LongGoal = LongGoal;
    // The former holder goes along, yet kept_ is false in the copy, so a backward start restores
    // nothing until the copy has had a forward start, which overwrites both fields.
    copy->oldTeam = oldTeam;
    copy->oldCapturedByName = oldCapturedByName;
    return copy;
}
