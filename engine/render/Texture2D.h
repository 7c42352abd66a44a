#pragma once
// A picture with CPU pixels: read and write pixels, decode and encode PNG and JPEG,
// read back from a render target.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { Alpha8, RGB24, RGBA32, ARGB32 };

class Texture2D : public Texture {
public:
    Texture2D() : Texture2D(2, 2) {}
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmap = false);

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipmap_ ? 1 + MipLevels() : 1; }

    Color GetPixel(int x, int y) const { return PixelAt(x, y); }
    void SetPixel(int x, int y, Color c);
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const { return pixels_; }
    void SetPixels32(const std::vector<Color32>& colors);
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false) { Touch(); }
    // New size; the pixels are cleared.
    bool Resize(int width, int height);
    bool Resize(int width, int height, TextureFormat format, bool mipmap);

    // Replaces size and pixels from PNG or JPEG bytes (our own assets; a limit still applies).
    bool LoadImage(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    // Copies pixels of the active render target (the screen when none) at source into
    // this texture at (destX, destY); both measured from the bottom-left.
    void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);

    // Packs the textures into this one (resized to the packed size, at most maxSize each way;
    // all scaled down alike when they do not fit), padding pixels apart; one rectangle per
    // texture in normalised coordinates, in input order. The same input packs the same way.
    std::vector<Rect> PackTextures(const std::vector<std::shared_ptr<Texture2D>>& textures, int padding, int maxSize = 2048);

    static std::shared_ptr<Texture2D> whiteTexture();
    static std::shared_ptr<Texture2D> blackTexture();

private:
    int MipLevels() const;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmap_ = false;
};

} // namespace engine
