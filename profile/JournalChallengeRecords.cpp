/*
 * Stores, reads and describes the records of timed challenges and world events. Each Write and
 * Read starts with ActionV0's part and then takes the fields in the same order on both sides. The
 * challenge finishes with a track share ChallengeTrackRecord, whose recordCount decides how many
 * points are stored. Its Read checks that count against the bytes left before any list is
 * allocated.
 */
#include "profile/JournalChallengeRecords.h"

#include "profile/JournalFields.h"
#include "core/BinaryIO.h"

using JournalFields::ReadXYZ;
using JournalFields::WriteXYZ;
using JournalText::Int;
using JournalText::Position;

// The count takes two bytes, so it can hold 0 to 65535.
void SnowManBurstedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteUInt16(count);
}

void SnowManBurstedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    count = r.ReadUInt16();
}

std::string SnowManBurstedV0::DumpText() const { return "SnpwMan Burst , Time = " + TimeText() + " count " + Int(count); }

std::string DuneStartV0::DumpText() const { return "Dune Start , Time = " + TimeText() + " "; }
std::string DuneFinishV0::DumpText() const { return "Dune Finish , Time = " + TimeText() + " "; }
std::string DuneFinishV1::DumpText() const { return "Dune Finish , Time = " + TimeText() + " "; }
std::string RaceStartV0::DumpText() const { return "Race Start , Time = " + TimeText() + " "; }
std::string RaceFinishV0::DumpText() const { return "Race Finish , Time = " + TimeText() + " "; }
std::string RaceFinishV1::DumpText() const { return "Race Finish , Time = " + TimeText() + " "; }
std::string Race2StartV0::DumpText() const { return "Race 2 Start , Time = " + TimeText() + " "; }
std::string Race2FinishV1::DumpText() const { return "Race 2 Finish , Time = " + TimeText() + " "; }

namespace {

// The count rules and not the list's size: with a count of 3, a list of two points gets a third of
// 0, 0, 0 and a list of five loses its last two.
void WriteVectors(BinaryWriter& w, const std::vector<JournalVector3>& list, int count) {
    for (int i = 0; i < count; ++i) {
        const JournalVector3 v = static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : JournalVector3{};
        WriteXYZ(w, v.x, v.y, v.z);
    }
}

// The count must be positive and already checked against the data, because the whole list is
// allocated before the first point is read.
std::vector<JournalVector3> ReadVectors(BinaryReader& r, int count) {
    std::vector<JournalVector3> list(static_cast<std::size_t>(count));
    for (auto& v : list) ReadXYZ(r, v.x, v.y, v.z);
    return list;
}

} // namespace

// The caller must set recordCount to match the lists first; while it is 0, no points are written
// however many the lists hold.
void ChallengeTrackRecord::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteInt16(recordCount);
    WriteVectors(w, recordPos, recordCount);
    WriteVectors(w, recordVel, recordCount);
}

void ChallengeTrackRecord::Read(BinaryReader& r) {
    ActionV0::Read(r);
    recordCount = r.ReadInt16();
    // Cleared before the early returns, so a record used again does not keep its previous track.
    recordPos.clear();
    recordVel.clear();
    if (!r.ok() || recordCount <= 0) return;
    // Two lists of points, each point three floats of 4 bytes: a recordCount of 100 needs 100 * 2
    // * 12 = 2400 bytes.
    const std::size_t needed = static_cast<std::size_t>(recordCount) * 2 * 12;
    if (needed > r.remaining()) {
        // Marks the reader as failed so that the caller can tell a cut-off track from an empty
        // one. The recordCount read stays set while both lists are empty.
        r.Fail();
        return;
    }
    recordPos = ReadVectors(r, recordCount);
    recordVel = ReadVectors(r, recordCount);
}

std::string FalconSitsOnCarHoodV0::DumpText() const { return "FalconSitsOnCarHoodV0 , Time = " + TimeText() + " "; }
std::string FalconSitsOnCarHoodV1::DumpText() const { return "FalconSitsOnCarHoodV1 , Time = " + TimeText() + " "; }
std::string RadedHitsV0::DumpText() const { return "RadedHitsV0 , Time = " + TimeText() + " "; }
std::string RadedHitsV1::DumpText() const { return "RadedHitsV1 , Time = " + TimeText() + " "; }

void ItemSpawnedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, pos_x, pos_y, pos_z);
    w.WriteInt32(item);
}

// The position comes before the item, as in Write.
void ItemSpawnedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, pos_x, pos_y, pos_z);
    item = r.ReadInt32();
}

std::string ItemSpawnedV0::DumpText() const {
    return "Item Spawned , Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z) + " Item is " + Int(item);
}

void ItemCollectedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, pos_x, pos_y, pos_z);
    w.WriteInt32(item);
}

void ItemCollectedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, pos_x, pos_y, pos_z);
    item = r.ReadInt32();
}

std::string ItemCollectedV0::DumpText() const {
    return "Item Collected At , Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z) + " Item is " + Int(item);
}
