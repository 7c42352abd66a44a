#pragma once
// Quantises unit floats to bytes and packs four bytes into one 32-bit integer, first
// component in the high byte. Pure functions, single precision.
#include <cstdint>

namespace engine { struct Vector3; struct Quaternion; }

class DataCompressor {
public:
    // trunc(value x 255), low eight bits kept; out-of-range values wrap.
    static std::uint8_t Compress(float value);
    static float DecompressFloat(std::uint8_t value);
    // trunc((value + 1) x 0.5 x 255), low eight bits kept.
    static std::uint8_t CompressS(float value);
    static float DecompressSFloat(std::uint8_t value);

    static std::int32_t MakeInt(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
    static void DecodeFromInt(std::int32_t packed, std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d);

    // x, y, z as signed unit bytes in bits 31-8; the low byte is 0.
    static std::int32_t Compress(const engine::Vector3& v);
    static engine::Vector3 DecompressVector(std::int32_t packed);
    // x in bits 31-24 down to w in bits 7-0; not renormalised when unpacked.
    static std::int32_t Compress(const engine::Quaternion& q);
    static engine::Quaternion DecompressQuaternion(std::int32_t packed);
};
