#pragma once
// A small CPU picture for icons kept in preferences and data chunks (the texture text form),
// with the texture calls that form needs. Stands in until the engine has its own texture.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"

class IconPicture : public engine::Asset {
public:
    enum class Format { RGB24, RGBA32 };
    static constexpr int kMaxSide = 4096;

    IconPicture(int width = 1, int height = 1, Format format = Format::RGBA32);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }

    // Rows bottom to top, as textures keep them; RGB24 reads with alpha 255.
    std::vector<engine::Color32> GetPixels32() const;
    void SetPixels32(const std::vector<engine::Color32>& pixels);
    engine::Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, engine::Color32 c);

    // New size and format, contents cleared; sides outside 1..kMaxSide are refused (false).
    bool Reinitialize(int width, int height, Format format);
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Takes the PNG's own size, keeping this picture's format; unchanged (false) when the
    // bytes do not decode.
    bool LoadImage(std::span<const std::uint8_t> png);
    // The same, re-creating the picture in the given format; error says why it failed.
    bool LoadImage(std::span<const std::uint8_t> png, Format format, std::string& error);

private:
    int width_ = 1;
    int height_ = 1;
    Format format_ = Format::RGBA32;
    std::vector<engine::Color32> pixels_;
};
