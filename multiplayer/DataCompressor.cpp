/*
 * Squeezes floats into bytes and bytes into one integer, and undoes both. Vectors and quaternions
 * go through the signed pair CompressS and DecompressSFloat, with MakeInt and DecodeFromInt fixing
 * the byte order, so each pair must change together. Truncation loses up to one step, which is
 * 2/255 for signed values.
 */
#include "multiplayer/DataCompressor.h"

#include <cmath>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace {

// Truncation toward zero through a 64-bit integer, keeping the low byte. Values that no
// 64-bit integer holds (NaN, infinities, beyond +-2^63) give 0 instead of undefined behaviour.
std::uint8_t LowByteOfTruncated(float value) {
    // Written as a negated less-than because comparisons with NaN are false; a plain >= test would
    // let NaN reach the cast.
    if (!(std::fabs(value) < 0x1p63f)) return 0;
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(wide) & 0xFFu);
}

} // namespace

std::uint8_t DataCompressor::Compress(float value) { return LowByteOfTruncated(value * 255.0f); }

float DataCompressor::DecompressFloat(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }

// -1 maps to 0 and 1 to 255. Zero lands on 127.5, is cut to 127 and comes back as about -0.004, so
// a zero component does not survive exactly.
std::uint8_t DataCompressor::CompressS(float value) { return LowByteOfTruncated((value + 1.0f) * 0.5f * 255.0f); }

float DataCompressor::DecompressSFloat(std::uint8_t value) { return static_cast<float>(value) / 255.0f * 2.0f - 1.0f; }

std::int32_t DataCompressor::MakeInt(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    // The bytes are widened to unsigned first, since shifting a high byte of 128 or more as a
    // signed int would reach the sign bit. Bytes 1, 2, 3, 4 give 0x01020304.
    const std::uint32_t bits = (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
                               (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
    return static_cast<std::int32_t>(bits);
}

void DataCompressor::DecodeFromInt(std::int32_t packed, std::uint8_t& a, std::uint8_t& b, std::uint8_t& c,
                                   std::uint8_t& d) {
    const auto bits = static_cast<std::uint32_t>(packed);
    a = static_cast<std::uint8_t>(bits >> 24);
    b = static_cast<std::uint8_t>(bits >> 16);
    c = static_cast<std::uint8_t>(bits >> 8);
    d = static_cast<std::uint8_t>(bits);
}

std::int32_t DataCompressor::Compress(const engine::Vector3& v) {
    return MakeInt(CompressS(v.x), CompressS(v.y), CompressS(v.z), 0);
}

engine::Vector3 DataCompressor::DecompressVector(std::int32_t packed) {
    std::uint8_t a, b, c, d;
    DecodeFromInt(packed, a, b, c, d);
    engine::Vector3 v;
    v.x = DecompressSFloat(a);
    v.y = DecompressSFloat(b);
    v.z = DecompressSFloat(c);
    return v;
}

std::int32_t DataCompressor::Compress(const engine::Quaternion& q) {
    return MakeInt(CompressS(q.x), CompressS(q.y), CompressS(q.z), CompressS(q.w));
}

engine::Quaternion DataCompressor::DecompressQuaternion(std::int32_t packed) {
    std::uint8_t a, b, c, d;
    DecodeFromInt(packed, a, b, c, d);
    engine::Quaternion q;
    q.x = DecompressSFloat(a);
    q.y = DecompressSFloat(b);
    q.z = DecompressSFloat(c);
    q.w = DecompressSFloat(d);
    return q;
}
