#pragma once
// Field helpers shared by the journal record classes.
#include <cstddef>
#include <string>
#include <vector>

#include "profile/ProfileBinary.h"

namespace JournalFields {

inline void WriteXYZ(ProfileBinaryWriter& w, float x, float y, float z) {
    w.WriteFloat(x);
    w.WriteFloat(y);
    w.WriteFloat(z);
}

inline void ReadXYZ(ProfileBinaryReader& r, float& x, float& y, float& z) {
    x = r.ReadFloat();
    y = r.ReadFloat();
    z = r.ReadFloat();
}

// int32 count, then the strings; an empty list is the count 0.
void WriteStringList(ProfileBinaryWriter& w, const std::vector<std::string>& list);
// A count of 0 or less reads no strings; reading stops at the first string that is not there.
std::vector<std::string> ReadStringList(ProfileBinaryReader& r);

// Length of UTF-8 text in UTF-16 code units (an invalid byte counts as one unit).
std::size_t Utf16Length(const std::string& text);

} // namespace JournalFields
