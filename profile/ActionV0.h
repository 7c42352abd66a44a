#pragma once
// Base of every journal record: the moment of the event and the four record operations.
#include <string>

class BinaryWriter;
class BinaryReader;

class ActionV0 {
public:
    // OLE-automation date in UTC; the timed-challenge records hold the engine clock in seconds.
    double Time = 0;

    ActionV0() = default;
    virtual ~ActionV0() = default;

    virtual void Write(BinaryWriter& writer) const;
    virtual void Read(BinaryReader& reader);
    // Estimate for the writing statistics; not the number of bytes written.
    virtual int GetBytesSize() const;
    // Logs DumpText().
    void Dump() const;
    virtual std::string DumpText() const;

protected:
    std::string TimeText() const;   // Time as a date in its default text form
};

// Texts of numbers and enum values as the debug lines print them.
namespace JournalText {
std::string Float(float value);
std::string Int(long long value);
std::string Mode(unsigned value);         // GameSession::Mode name, the number when unknown
std::string Difficulty(unsigned value);   // SessionV0::GameDifficulty name
std::string Position(float x, float y, float z);   // "x y z"
}
