/*
 * Reads and writes a cubemap's pixels face by face, with face 0 in the texture's own store and the
 * others in side stores. Pixel access goes through Face, which creates a side store on first use
 * and sizes it to match pixels_. Writes here don't call Touch; Apply does, so call it after a
 * batch of changes.
 */
#include <algorithm>

#include "engine/render/Cubemap.h"

namespace engine {

Cubemap::Cubemap(int size, TextureFormat format, bool mipmap) : format_(format), mipmap_(mipmap) {
    size = std::max(size, 1);
    Allocate(size, size, Color32(0, 0, 0, 255));
}

int Cubemap::mipmapCount() const {
    if (!mipmap_) return 1;
    int levels = 1;
    // Halves down to 1: size 16 gives 5 levels, size 5 gives 3 (5, 2, 1).
    for (int s = width_; s > 1; s /= 2) ++levels;
    return levels;
}

std::vector<Color32>& Cubemap::Face(CubemapFace face) {
    const int i = static_cast<int>(face);
    if (i <= 0 || i > 5) return pixels_;
    auto& store = others_[static_cast<std::size_t>(i - 1)];
    // A missing or wrongly sized store is refilled with opaque black, so a face never written
    // reads as black.
    if (store.size() != pixels_.size()) store.assign(pixels_.size(), Color32(0, 0, 0, 255));
    return store;
}

const std::vector<Color32>& Cubemap::Face(CubemapFace face) const { return const_cast<Cubemap*>(this)->Face(face); }

void Cubemap::SetPixel(CubemapFace face, int x, int y, Color c) {
    // std::clamp needs a low bound no greater than the high one, so an empty picture returns
    // first.
    if (width_ <= 0) return;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    Face(face)[static_cast<std::size_t>(y) * width_ + x] = Color32(c);
}

Color Cubemap::GetPixel(CubemapFace face, int x, int y) const {
    if (width_ <= 0) return Color();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Color(Face(face)[static_cast<std::size_t>(y) * width_ + x]);
}

std::vector<Color> Cubemap::GetPixels(CubemapFace face) const {
    const auto& store = Face(face);
    std::vector<Color> out;
    out.reserve(store.size());
    for (Color32 c : store) out.emplace_back(c);
    return out;
}

void Cubemap::SetPixels(const std::vector<Color>& colors, CubemapFace face) {
    auto& store = Face(face);
    if (colors.size() != store.size()) return;
    for (std::size_t i = 0; i < colors.size(); ++i) store[i] = Color32(colors[i]);
}

} // namespace engine
