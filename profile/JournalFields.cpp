/*
 * Stores and reads string lists for the journal records and measures UTF-8 text in UTF-16 units.
 */
#include "profile/JournalFields.h"

#include <cstdint>

namespace JournalFields {

void WriteStringList(BinaryWriter& w, const std::vector<std::string>& list) {
    w.WriteInt32(static_cast<std::int32_t>(list.size()));
    for (const auto& s : list) w.WriteString(s);
}

std::vector<std::string> ReadStringList(BinaryReader& r) {
    std::vector<std::string> list;
    const std::int32_t count = r.ReadInt32();
    // Testing the reader on each pass ends the loop early when a damaged count is far larger than
    // the data.
    for (std::int32_t i = 0; i < count && r.ok(); ++i) {
        std::string s = r.ReadString();
        if (!r.ok()) break;
        list.push_back(std::move(s));
    }
    return list;
}

std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        // Bytes that cannot start a longer sequence, such as 0x80, 0xC1 or 0xF5, keep the length
        // 1.
        if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        else if (lead >= 0xE0) length = lead <= 0xEF ? 3 : 1;
        else if (lead >= 0xC2) length = 2;
        bool valid = length > 1 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) length = 1;
        // A four-byte character needs a surrogate pair in UTF-16. An "a", a two-byte letter and a
        // four-byte symbol are 7 bytes and give 1 + 1 + 2 = 4 units.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

} // namespace JournalFields
