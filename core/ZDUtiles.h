#pragma once
// Scene-tree searches, component switching, and small text and byte helpers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Color.h"

class ZDUtiles {
public:
    // Base64 (RFC 4648, padded) of the text's bytes.
    static std::string ToBase64(const std::string& text);
    // The id in front of "_#$_" + bundle identifier.
    static std::string GetFirstPartId(const std::string& profileId);

    // Colour array: count as unsigned 16 bits, then r, g, b, a as 32-bit floats, little-endian.
    static std::optional<std::vector<std::uint8_t>> Serialize(const std::vector<engine::Color>* colours);
    // A short buffer gives the colours read so far and zero for the rest (reported);
    // fewer than two bytes give none.
    static std::optional<std::vector<engine::Color>> DeserializeColor(std::span<const std::uint8_t> bytes);

    static constexpr std::size_t kMaxColours = 65535;
};
