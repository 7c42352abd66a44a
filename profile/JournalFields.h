#pragma once
// Field helpers shared by the journal record classes.
#include <cstddef>
#include <string>
#include <vector>

#include "core/BinaryIO.h"

namespace JournalFields {

inline void WriteXYZ(BinaryWriter& w, float x, float y, float z) {
    w.WriteSingle(x);
    w.WriteSingle(y);
    w.WriteSingle(z);
}

inline void ReadXYZ(BinaryReader& r, float& x, float& y, float& z) {
    x = r.ReadSingle();
    y = r.ReadSingle();
    z = r.ReadSingle();
}

// int32 count, then the strings; an empty list is the count 0.
void WriteStringList(BinaryWriter& w, const std::vector<std::string>& list);
// A count of 0 or less reads no strings; reading stops at the first string that is not there.
std::vector<std::string> ReadStringList(BinaryReader& r);

// Length of UTF-8 text in UTF-16 code units (an invalid byte counts as one unit).
std::size_t Utf16Length(const std::string& text);

} // namespace JournalFields
