/*
 * Turns a plate's code and number into a decimal key: both are lowercased, joined, hashed over
 * UTF-16 units and stripped of the sign. The plate type is also converted to and from text here.
 */
#include "garage/PlateData.h"

#include <cctype>
#include <cstdint>

#include "core/Utf16.h"

std::int32_t PlateHash(const std::string& text) {
    std::uint32_t first = 5381, second = 5381;
    const std::u16string units = Utf16::FromUtf8(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t& acc = i % 2 == 0 ? first : second;
        // Unsigned arithmetic makes the wrap well defined. For "a" (97), first becomes 5381 * 33 =
        // 177573, xor 97 = 177604, and second stays 5381.
        acc = (acc * 33u) ^ static_cast<std::uint32_t>(units[i]);
    }
    return static_cast<std::int32_t>(first + second * 1566083941u);
}

namespace {

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string PlateData::UniqueCode(const std::string& code, const std::string& number) {
    return AbsDecimal(PlateHash(Lower(code) + Lower(number)));
}

std::string PlateData::AbsDecimal(std::int32_t h) {
    // Negating this value would overflow, as 32 bits hold no positive counterpart.
    if (h == INT32_MIN) return std::to_string(h);
    return std::to_string(h < 0 ? -h : h);
}

std::string PlateData::getUniqueCode() const { return UniqueCode(code, number); }

std::string PlateData::getPlateType() const { return type == PlateType::Long ? "Long" : "Short"; }

void PlateData::setPlateType(const std::string& text) { type = text == "Long" ? PlateType::Long : PlateType::Short; }
