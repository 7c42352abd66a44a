#pragma once
// PNG and JPEG pictures to and from bytes (libpng, libjpeg-turbo). Decoding takes a pixel
// limit: pictures from outside (downloads, peers) larger than that, truncated or corrupt
// read as none, with the reason logged as an error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// 8-bit RGBA, rows from the top, no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class ImageCodec {
public:
    static constexpr std::size_t kDefaultMaxPixels = 4096u * 4096u;

    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes, std::size_t maxPixels);
    static std::optional<Picture> Decode(std::string_view bytes, std::size_t maxPixels) {
        return Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), maxPixels);
    }
    // Empty on failure (logged).
    static std::vector<std::uint8_t> EncodePNG(const Picture& picture);
    // quality 1..100; alpha is dropped.
    static std::vector<std::uint8_t> EncodeJPG(const Picture& picture, int quality = 75);
};

} // namespace engine
