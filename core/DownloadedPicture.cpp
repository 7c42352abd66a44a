/*
 * Recognises PNG and JPEG data by its leading bytes and turns downloaded bytes into a texture.
 */
#include "core/DownloadedPicture.h"

#include <cstdint>
#include <span>

#include "engine/render/Texture2D.h"

bool IsPictureData(const std::string& bytes) {
    static const char png[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() >= 8 && bytes.compare(0, 8, png, 8) == 0) return true;
    // Plain char may be signed, where the byte 0xFF would compare as -1; the casts make the
    // comparisons work on 0 to 255.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::shared_ptr<engine::Texture2D> DecodeDownloadedPicture(const std::string& bytes) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // LoadImage decodes with the engine's size limit for pictures from outside.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!texture->LoadImage(data)) return nullptr;
    return texture;
}
