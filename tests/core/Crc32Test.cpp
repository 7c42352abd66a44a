/*
 * Compares the checksum with a published check value, with zero for missing input, and with zlib
 * over many buffer sizes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

#include "core/Crc32.h"

TEST(Crc32Test, CheckValueOfNineDigits) {
    // These nine digits are the customary CRC-32 test input, and the expected constant is its
    // standard result.
    constexpr std::string_view digits = "123456789";
    const std::vector<std::uint8_t> bytes(digits.begin(), digits.end());
    EXPECT_EQ(Crc32::Compute(&bytes), 0xCBF43926u);
}

TEST(Crc32Test, NoneOrEmptyIsZero) {
    const std::vector<std::uint8_t> empty;
    EXPECT_EQ(Crc32::Compute(nullptr), 0u);
    EXPECT_EQ(Crc32::Compute(&empty), 0u);
}

TEST(Crc32Test, MatchesZlibOnRandomBuffers) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 4096);
    // The fixed sizes sit on and beside multiples of 16, and the fixed seed makes a failure
    // repeatable.
    std::vector<std::size_t> sizes = {1, 15, 16, 17, 31, 32, 33, 4096};
    for (int i = 0; i < 200; ++i) sizes.push_back(length(rng));
    for (std::size_t size : sizes) {
        std::vector<std::uint8_t> buffer(size);
        for (auto& b : buffer) b = static_cast<std::uint8_t>(byte(rng));
        // A random length may be 0. zlib then returns 0 even for a null data pointer, matching the
        // empty case above.
        const auto expected = static_cast<std::uint32_t>(crc32(0L, buffer.data(), static_cast<uInt>(buffer.size())));
        ASSERT_EQ(Crc32::Compute(&buffer), expected) << "size " << size;
    }
}
