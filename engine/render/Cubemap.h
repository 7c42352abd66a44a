#pragma once
// A six-faced environment picture. Face 0 (+X) keeps its pixels in the texture's own store,
// so users that read one face's pixels read it; the other five are kept beside it.
#include <array>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class CubemapFace { PositiveX = 0, NegativeX = 1, PositiveY = 2, NegativeY = 3, PositiveZ = 4, NegativeZ = 5 };

class Cubemap : public Texture {
public:
    explicit Cubemap(int size = 16, Color fill = Color::white()) { Allocate(size, size, Color32(fill)); }
    Cubemap(int size, TextureFormat format, bool mipmap);

    TextureFormat format() const { return format_; }
    int mipmapCount() const;
    // Pixels of one face, rows from the bottom; out-of-range coordinates are clamped.
    void SetPixel(CubemapFace face, int x, int y, Color c);
    Color GetPixel(CubemapFace face, int x, int y) const;
    std::vector<Color> GetPixels(CubemapFace face) const;
    // A size x size list; another length is ignored.
    void SetPixels(const std::vector<Color>& colors, CubemapFace face);
    void Apply(bool updateMipmaps = true) { Touch(); }

private:
    std::vector<Color32>& Face(CubemapFace face);
    const std::vector<Color32>& Face(CubemapFace face) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmap_ = false;
    std::array<std::vector<Color32>, 5> others_;   // faces 1 to 5
};

} // namespace engine
