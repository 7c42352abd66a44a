#pragma once
// PNG files of 8-bit pictures (grey, grey and alpha, RGB, RGBA; not interlaced), written
// and read with zlib. Reading checks every length and checksum and refuses pictures
// larger than the caller's limit before it allocates for them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PngCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        int channels = 4;                  // 3 (RGB) or 4 (RGBA) when writing; reading gives 4
        std::vector<std::uint8_t> pixels;  // rows top to bottom
    };

    static std::vector<std::uint8_t> Encode(const Image& image);
    // None on anything it cannot read; error says why.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide, std::string& error);
};
