#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Base64Bytes {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // None unless the text is whole groups of four alphabet characters with padding only at the end.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
