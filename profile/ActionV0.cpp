/*
 * Stores and restores the one field held by the base record, its time, and builds the texts for
 * debug lines. Dump logs through the virtual DumpText, so a derived record's own text is printed.
 */
#include "profile/ActionV0.h"

#include "core/Debug.h"
#include "profile/ProfileClock.h"
#include "core/BinaryIO.h"

void ActionV0::Write(BinaryWriter& writer) const { writer.WriteDouble(Time); }

// Must read the same eight-byte double that Write puts out, or whatever follows in the stream
// shifts.
void ActionV0::Read(BinaryReader& reader) { Time = reader.ReadDouble(); }

int ActionV0::GetBytesSize() const { return 8; }

void ActionV0::Dump() const { Debug::Log(DumpText()); }

std::string ActionV0::DumpText() const { return "Time = " + TimeText(); }

std::string ActionV0::TimeText() const { return ProfileClock::DateText(Time); }

namespace JournalText {

std::string Float(float value) { return ProfileClock::FloatText(value); }

std::string Int(long long value) { return std::to_string(value); }

// The known codes start at 100: 104 gives "Multiplayer", while 4 gives "4".
std::string Mode(unsigned value) {
    switch (value) {
    case 100: return "None";
    case 101: return "SingleFree";
    case 102: return "SingleBFG";
    case 103: return "SingleAI";
    case 104: return "Multiplayer";
    case 105: return "MultiplayerCaptureTheField";
    default: return std::to_string(value);
    }
}

std::string Difficulty(unsigned value) {
    switch (value) {
    case 0: return "None";
    case 1: return "Easy";
    case 2: return "Medium";
    case 3: return "Hard";
    default: return std::to_string(value);
    }
}

std::string Position(float x, float y, float z) { return Float(x) + " " + Float(y) + " " + Float(z); }

} // namespace JournalText
