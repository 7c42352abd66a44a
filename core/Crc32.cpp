/*
 * Computes the checksum sixteen bytes per step from sixteen lookup tables, then takes the last 0
 * to 15 bytes singly through table 0. The tables are built on the first non-empty call and shared
 * by later ones; as a function-local static they are initialised once, even when several threads
 * arrive together.
 */
#include "core/Crc32.h"

#include <array>

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

// Slicing by sixteen: table k advances a byte through k further zero bytes.
const Tables& BuildTables() {
    static const Tables tables = [] {
        Tables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
            t[0][i] = c;
        }
        for (std::size_t k = 1; k < 16; ++k) {
            for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
        }
        return t;
    }();
    return tables;
}

} // namespace

std::uint32_t Crc32::Compute(std::span<const std::uint8_t> bytes) {
    // Gives the same result as the full path, since inverting the untouched start value is 0, but
    // without building the tables.
    if (bytes.empty()) return 0;
    const Tables& t = BuildTables();
    std::uint32_t crc = 0xFFFFFFFFu;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left >= 16) {
        // Assembles the word from single bytes, so the result depends on neither host byte order
        // nor alignment. The running value is 32 bits wide and so mixes into the first four bytes
        // alone.
        const std::uint32_t a = crc ^ (static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                       static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        // The table number is how many bytes of the block follow that byte: p[0] has 15 after it,
        // p[15] has none.
        crc = t[15][a & 0xFFu] ^ t[14][(a >> 8) & 0xFFu] ^ t[13][(a >> 16) & 0xFFu] ^ t[12][a >> 24] ^
              t[11][p[4]] ^ t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^
              t[7][p[8]] ^ t[6][p[9]] ^ t[5][p[10]] ^ t[4][p[11]] ^
              t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]];
        p += 16;
        left -= 16;
    }
    while (left-- > 0) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFFu];
    return ~crc;
}

std::uint32_t Crc32::Compute(const std::vector<std::uint8_t>* bytes) {
    return bytes ? Compute(std::span<const std::uint8_t>(*bytes)) : 0;
}
