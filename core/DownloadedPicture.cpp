#include "core/DownloadedPicture.h"

#include <stdexcept>

bool IsPictureData(const std::string& bytes) {
    static const char png[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() >= 8 && bytes.compare(0, 8, png, 8) == 0) return true;
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::shared_ptr<engine::Texture2D> DecodeDownloadedPicture(const std::string& bytes) {
    // Textures and the picture codec are not in the engine yet.
    throw std::runtime_error("picture decoding is not available (" + std::to_string(bytes.size()) + " bytes kept as text)");
}
