/*
 * Turns session records into bytes, back again, and into log text. A Write or Read defined here
 * starts with the base class's and then handles its own fields in one fixed order; no field names
 * are written, so that order is the format. Where a class defines neither, the inherited pair does
 * the work. DumpText is for people to read and leaves out some stored fields.
 */
#include "profile/JournalSessionRecords.h"

#include "profile/JournalFields.h"
#include "core/BinaryIO.h"

using JournalText::Difficulty;
using JournalText::Mode;

// Mode and difficulty are both single bytes, so swapping them in Write or Read alone would still
// load, with the two values exchanged.
void SessionStartedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteByte(mode);
    w.WriteByte(difficulty);
}

void SessionStartedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    mode = r.ReadByte();
    difficulty = r.ReadByte();
}

std::string SessionStartedV0::DumpText() const {
    return "SessinStarted , Time = " + TimeText() + " mode = " + Mode(mode) + " difficulty = " + Difficulty(difficulty);
}

void SessionStartedV1::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteByte(mode);
    w.WriteByte(difficulty);
    w.WriteString(car);
}

void SessionStartedV1::Read(BinaryReader& r) {
    ActionV0::Read(r);
    mode = r.ReadByte();
    difficulty = r.ReadByte();
    car = r.ReadString();
}

// Same text as V0; car is stored but not shown.
std::string SessionStartedV1::DumpText() const {
    return "SessinStarted , Time = " + TimeText() + " mode = " + Mode(mode) + " difficulty = " + Difficulty(difficulty);
}

// Adds track after car. The fields before it are written out again here because this class derives
// from ActionV0, not from V1.
void SessionStartedV3::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteByte(mode);
    w.WriteByte(difficulty);
    w.WriteString(car);
    w.WriteString(track);
}

void SessionStartedV3::Read(BinaryReader& r) {
    ActionV0::Read(r);
    mode = r.ReadByte();
    difficulty = r.ReadByte();
    car = r.ReadString();
    track = r.ReadString();
}

std::string SessionStartedV3::DumpText() const {
    return "SessinStarted , Time = " + TimeText() + " mode = " + Mode(mode) + " difficulty = " + Difficulty(difficulty) +
           " track = " + track;
}

void SessionStartedV4::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteByte(mode);
    w.WriteByte(difficulty);
    w.WriteString(car);
    w.WriteString(track);
    w.WriteByte(gameType);
}

void SessionStartedV4::Read(BinaryReader& r) {
    ActionV0::Read(r);
    mode = r.ReadByte();
    difficulty = r.ReadByte();
    car = r.ReadString();
    track = r.ReadString();
    // gameType follows two strings, so it has no fixed offset; both must be read first.
    gameType = r.ReadByte();
}

std::string SessionStartedV4::DumpText() const {
    return "SessinStarted , Time = " + TimeText() + " mode = " + Mode(mode) + " difficulty = " + Difficulty(difficulty) +
           " track = " + track;
}

std::string SessionFinishedV0::DumpText() const { return "SessionFinished , Time = " + TimeText() + " "; }

std::string SessionClosedByUserV0::DumpText() const { return "Session Closed By User , Time = " + TimeText() + " "; }

std::string DeductFuelV0::DumpText() const { return "DeductFuelV0 , Time = " + TimeText(); }

void MultiplayerSessionFinishedRewardsV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteByte(maxTeamCount);
    JournalFields::WriteStringList(w, playersIds);
    w.WriteByte(playerRank);
    w.WriteBool(isWinner);
}

void MultiplayerSessionFinishedRewardsV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    maxTeamCount = r.ReadByte();
    playersIds = JournalFields::ReadStringList(r);
    playerRank = r.ReadByte();
    isWinner = r.ReadBool();
}

// An empty list gives 15. Otherwise each id adds 4 plus 2 per UTF-16 unit: ids of 3 and 5 units
// give 13 + 10 + 14 + 2 = 39.
int MultiplayerSessionFinishedRewardsV0::GetBytesSize() const {
    if (playersIds.empty()) return 8 + 7;
    int size = 8 + 5;
    for (const auto& id : playersIds) size += 4 + 2 * static_cast<int>(JournalFields::Utf16Length(id));
    return size + 2;
}

std::string MultiplayerSessionFinishedRewardsV0::DumpText() const {
    return "MultiplayerSessionFinishedRewards , Time = " + TimeText() + " ";
}

// V0's Write already puts in the ActionV0 part; calling ActionV0::Write here as well would store
// it twice.
void MultiplayerSessionFinishedRewardsV1::Write(BinaryWriter& w) const {
    MultiplayerSessionFinishedRewardsV0::Write(w);
    w.WriteInt32(clubId);
}

void MultiplayerSessionFinishedRewardsV1::Read(BinaryReader& r) {
    MultiplayerSessionFinishedRewardsV0::Read(r);
    clubId = r.ReadInt32();
}

int MultiplayerSessionFinishedRewardsV1::GetBytesSize() const {
    return MultiplayerSessionFinishedRewardsV0::GetBytesSize() + 4;
}

void MultiplayerSessionFinishedRewardsV2::Write(BinaryWriter& w) const {
    MultiplayerSessionFinishedRewardsV1::Write(w);
    w.WriteBool(withAI);
}

void MultiplayerSessionFinishedRewardsV2::Read(BinaryReader& r) {
    MultiplayerSessionFinishedRewardsV1::Read(r);
    withAI = r.ReadBool();
}

// Starts from V0's size, not V1's, so the 5 covers V1's 4 as well as the bool: 39 becomes 44.
int MultiplayerSessionFinishedRewardsV2::GetBytesSize() const {
    return MultiplayerSessionFinishedRewardsV0::GetBytesSize() + 5;
}
