#pragma once
// Base of pictures held in memory: size, sampling settings and CPU pixels
// (RGBA bytes, rows from the bottom, as texture coordinates count).
#include <cstdint>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;

    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& mutablePixels() { ++version_; return pixels_; }
    // Grows whenever the pixels may have changed; renderers compare it to their caches.
    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }

    Color32 PixelAt(int x, int y) const;          // clamped or wrapped by wrapMode
    // Texture coordinates 0..1 from the bottom-left, filtered by filterMode.
    Color Sample(float u, float v) const { return Sample(u, v, filterMode); }
    Color Sample(float u, float v, FilterMode mode) const;

protected:
    void Allocate(int width, int height, Color32 fill);

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
};

} // namespace engine
