/*
 * Stores the pixel grid and turns coordinates into colours. Sample maps texture coordinates to
 * pixel positions and reads through PixelAt, which brings each index into range by wrapMode.
 */
#include "engine/render/Texture.h"

#include <cmath>

namespace engine {

void Texture::Allocate(int width, int height, Color32 fill) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
    ++version_;
}

static int WrapIndex(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
    // The remainder keeps the sign of i, so for n = 4 an index of -1 gives -1 and is lifted to 3.
    int r = i % n;
    return r < 0 ? r + n : r;
}

Color32 Texture::PixelAt(int x, int y) const {
    // An empty texture must leave here, as wrapping would divide by zero.
    if (width_ == 0 || height_ == 0) return {};
    x = WrapIndex(x, width_, wrapMode);
    y = WrapIndex(y, height_, wrapMode);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture::Sample(float u, float v, FilterMode mode) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    // Pixel centres sit at half positions: with width 4, u = 0.125 gives fx = 0, exactly the first
    // column. u = 0 gives -0.5, an even blend of columns -1 and 0, which Repeat reads as the last
    // and the first.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    if (mode == FilterMode::Point) return PixelAt(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = PixelAt(x0, y0), b = PixelAt(x0 + 1, y0), c = PixelAt(x0, y0 + 1), d = PixelAt(x0 + 1, y0 + 1);
    return Color::LerpUnclamped(Color::LerpUnclamped(a, b, tx), Color::LerpUnclamped(c, d, tx), ty);
}

} // namespace engine
