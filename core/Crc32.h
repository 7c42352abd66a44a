#pragma once
// CRC-32 of ISO-HDLC (zlib, PNG): reflected polynomial 0xEDB88320, all-ones start and end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Crc32 {
public:
    static std::uint32_t Compute(std::span<const std::uint8_t> bytes);
    // No array gives 0.
    static std::uint32_t Compute(const std::vector<std::uint8_t>* bytes);
};
