/*
 * Saves, loads and prints the driving stunt records, whose own data is three coordinates, a 16-bit
 * count, one float or nothing. Several classes share a layout, and their field bytes do not say
 * which one wrote them, so an entry must be read by the class its id names. Write and Read run the
 * ActionV0 part first and must keep the same order and widths. TyreBurstV0 defines no text of its
 * own and uses the inherited DumpText.
 */
#include "profile/JournalStuntRecords.h"

#include "profile/JournalFields.h"
#include "core/BinaryIO.h"

using JournalFields::ReadXYZ;
using JournalFields::WriteXYZ;
using JournalText::Float;
using JournalText::Int;
using JournalText::Position;

// Spawned and collected cones store the same data; ids 3 and 4 and the text label keep them apart.
void ConeSpawnedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, pos_x, pos_y, pos_z);
}

void ConeSpawnedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, pos_x, pos_y, pos_z);
}

std::string ConeSpawnedV0::DumpText() const {
    return "Cone Spawned , Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z);
}

void ConeCollectedV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, pos_x, pos_y, pos_z);
}

void ConeCollectedV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, pos_x, pos_y, pos_z);
}

std::string ConeCollectedV0::DumpText() const {
    return "Cone Collected At , Time = " + TimeText() + " pos = " + Position(pos_x, pos_y, pos_z);
}

std::string FireDriftV0::DumpText() const { return "Fire Drift At , Time = " + TimeText() + " "; }

void DonutV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    // Takes two bytes on each side. Reading a wider integer here would swallow the start of the
    // next entry.
    w.WriteUInt16(count);
}

void DonutV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    count = r.ReadUInt16();
}

std::string DonutV0::DumpText() const { return "Donates  , Time = " + TimeText() + " count = " + Int(count); }

// This pair also serves WheelieV1, which overrides nothing; a change here alters the format of ids
// 7 and 48 together.
void WheelieV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteSingle(period);
}

void WheelieV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    period = r.ReadSingle();
}

std::string WheelieV0::DumpText() const { return "Wheelie , Time = " + TimeText() + " period = " + Float(period); }

void TyreBurstV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteUInt16(count);
}

void TyreBurstV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    count = r.ReadUInt16();
}

void BulbBurstV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteUInt16(count);
}

void BulbBurstV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    count = r.ReadUInt16();
}

std::string BulbBurstV0::DumpText() const { return "Bulbburst , Time = " + TimeText() + " count = " + Int(count); }

std::string NosUsedV0::DumpText() const { return "Nos Used , Time = " + TimeText() + " "; }

// No data of their own: which wheelie it was is told by the class, not by a field.
std::string WheelieFrontV0::DumpText() const { return "Wheelie Front , Time = " + TimeText(); }
std::string WheelieRearV0::DumpText() const { return "Wheelie Rear, Time = " + TimeText(); }
std::string WheelieSideV0::DumpText() const { return "Wheelie Side , Time = " + TimeText(); }

void AirTimeV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteSingle(period);
}

void AirTimeV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    period = r.ReadSingle();
}

std::string AirTimeV0::DumpText() const { return "AirTime , Time = " + TimeText() + " period = " + Float(period); }

// Same shape as WheelieV0 and AirTimeV0: one float after the ActionV0 part.
void WallWalkV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    w.WriteSingle(period);
}

void WallWalkV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    period = r.ReadSingle();
}

// The wall-walk line really reads "Wheelie".
std::string WallWalkV0::DumpText() const { return "Wheelie , Time = " + TimeText() + " period = " + Float(period); }

std::string NosOnV0::DumpText() const { return "NosOnV0, Time = " + TimeText(); }
std::string NosOffV0::DumpText() const { return "NosOffV0, Time = " + TimeText(); }

void JumpOnV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, postion_x, postion_y, postion_z);
}

void JumpOnV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, postion_x, postion_y, postion_z);
}

// The position is saved but not printed, unlike in the cone records.
std::string JumpOnV0::DumpText() const { return "JumpOnV0, Time = " + TimeText(); }

// Mirrors JumpOnV0, with the same layout under id 79 instead of 78.
void JumpOffV0::Write(BinaryWriter& w) const {
    ActionV0::Write(w);
    WriteXYZ(w, postion_x, postion_y, postion_z);
}

void JumpOffV0::Read(BinaryReader& r) {
    ActionV0::Read(r);
    ReadXYZ(r, postion_x, postion_y, postion_z);
}

std::string JumpOffV0::DumpText() const { return "JumpOffV0, Time = " + TimeText(); }
