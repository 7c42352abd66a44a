/*
 * Holds an icon as rows of 32-bit colours and converts it to and from PNG, flipping the row order
 * both ways. Reinitialize sets size, format and buffer together, so pixels_ holds width_ * height_
 * entries, and the index arithmetic elsewhere depends on that. The setters force alpha to 255 for
 * RGB24, and LoadImage stores its pixels through SetPixel to get the same rule.
 */
#include "core/IconPicture.h"

#include <string>

#include "core/PngCodec.h"
#include "engine/Log.h"

IconPicture::IconPicture(int width, int height, Format format) {
    // A refused size falls back to 1x1, so a constructed picture has at least one pixel.
    if (!Reinitialize(width, height, format)) Reinitialize(1, 1, format);
}

bool IconPicture::Reinitialize(int width, int height, Format format) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    format_ = format;
    // Overwrites the old contents even when the size is unchanged, leaving opaque black.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), engine::Color32(0, 0, 0, 255));
    return true;
}

std::vector<engine::Color32> IconPicture::GetPixels32() const { return pixels_; }

void IconPicture::SetPixels32(const std::vector<engine::Color32>& pixels) {
    // A count that differs is logged and nothing is written, which keeps the buffer matched to the
    // size.
    if (pixels.size() != pixels_.size()) {
        engine::Logger::LogError("IconPicture : " + std::to_string(pixels.size()) + " pixels for a " +
                                 std::to_string(width_) + "x" + std::to_string(height_) + " picture");
        return;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels_[i] = pixels[i];
        if (format_ == Format::RGB24) pixels_[i].a = 255;
    }
}

engine::Color32 IconPicture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Row by row from the bottom: in a picture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void IconPicture::SetPixel(int x, int y, engine::Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (format_ == Format::RGB24) c.a = 255;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

std::vector<std::uint8_t> IconPicture::EncodeToPNG() const {
    PngCodec::Image image;
    image.width = width_;
    image.height = height_;
    image.channels = format_ == Format::RGB24 ? 3 : 4;
    image.pixels.reserve(pixels_.size() * static_cast<std::size_t>(image.channels));
    for (int y = height_ - 1; y >= 0; --y) {   // PNG rows run top to bottom
        for (int x = 0; x < width_; ++x) {
            const engine::Color32 c = GetPixel(x, y);
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b});
            if (image.channels == 4) image.pixels.push_back(c.a);
        }
    }
    return PngCodec::Encode(image);
}

bool IconPicture::LoadImage(std::span<const std::uint8_t> png) {
    std::string error;
    return LoadImage(png, format_, error);
}

bool IconPicture::LoadImage(std::span<const std::uint8_t> png, Format format, std::string& error) {
    const auto image = PngCodec::Decode(png, kMaxSide, error);
    if (!image) return false;
    Reinitialize(image->width, image->height, format);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Steps four bytes per pixel whatever format is asked for, and flips the row: with
            // height 3, y = 0 reads PNG row 2.
            const std::uint8_t* p =
                image->pixels.data() + (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                                        static_cast<std::size_t>(x)) * 4;
            SetPixel(x, y, engine::Color32(p[0], p[1], p[2], p[3]));
        }
    }
    return true;
}
