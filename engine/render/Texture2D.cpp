/*
 * Holds a picture's pixels as bytes and moves them between callers, encoded images and render
 * targets. Pixel writes here pass through Stored, which fits a colour to the format, so reading
 * needs no format check. The pixel setters leave the version alone and Apply raises it once they
 * are done; Resize, LoadImage and ReadPixels raise it themselves. Rows run bottom-up in memory and
 * top-down in encoded images, so loading and encoding both flip them.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/ImageCodec.h"
#include "engine/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"

namespace engine {
namespace {

// Memory is four bytes per pixel whatever the format. RGB24 loses its alpha to 255, Alpha8 keeps
// alpha alone over white, and the other formats are stored unchanged.
Color32 Stored(Color c, TextureFormat f) {
    Color32 p = c;
    if (f == TextureFormat::RGB24) p.a = 255;
    if (f == TextureFormat::Alpha8) p = Color32(255, 255, 255, p.a);
    return p;
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmap) : format_(format), mipmap_(mipmap) {
    // A new texture is grey and fully opaque until written.
    Allocate(width, height, Stored(Color(0.8039216f, 0.8039216f, 0.8039216f, 0.8039216f), format));
}

// Counts the halvings of the longer side down to 1, without the full-size level: 256 x 64 gives 8,
// which mipmapCount reports as 9.
int Texture2D::MipLevels() const {
    int n = 0;
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++n;
    return n;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Writes outside the texture are dropped and don't wrap, unlike reads through GetPixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = Stored(c, format_);
}

Color Texture2D::GetPixelBilinear(float u, float v) const { return Sample(u, v, FilterMode::Bilinear); }

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(pixels_.begin(), pixels_.end());
    return out;
}

// Expects exactly width x height colours, row by row from the bottom; on a mismatch nothing is
// written. Call Apply afterwards so that caches comparing the version notice the change.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        Logger::LogError("Texture2D.SetPixels: array size does not match the texture");
        return;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i], format_);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        Logger::LogError("Texture2D.SetPixels32: array size does not match the texture");
        return;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i], format_);
}

bool Texture2D::Resize(int width, int height) { return Resize(width, height, format_, mipmap_); }

bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipmap) {
    // A refused size leaves format, mipmap flag and pixels as they were.
    if (width <= 0 || height <= 0) return false;
    format_ = format;
    mipmap_ = mipmap;
    // The clear fill also goes through Stored, so an RGB24 texture comes out opaque.
    Allocate(width, height, Stored(Color::clear(), format));
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    auto pic = ImageCodec::Decode(bytes, ImageCodec::kDefaultMaxPixels);
    // The old picture survives a failed decode, because Allocate has not run yet.
    if (!pic) return false;
    Allocate(pic->width, pic->height, Color32());
    for (int y = 0; y < pic->height; ++y) {
        // Decoded rows start at the top: for height 3, y = 0 reads row 2 and y = 2 reads row 0.
        const std::uint8_t* row = pic->rgba.data() + static_cast<std::size_t>(pic->height - 1 - y) * pic->width * 4;
        for (int x = 0; x < pic->width; ++x)
            pixels_[static_cast<std::size_t>(y) * width_ + x] =
                Stored(Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]), format_);
    }
    return true;
}

// The inverse of the copy in LoadImage: the bottom row in memory becomes the last row of the
// picture, so an encoded texture loads back the same way up.
static Picture ToPicture(const Texture& t) {
    Picture p;
    p.width = t.width();
    p.height = t.height();
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* row = p.rgba.data() + static_cast<std::size_t>(p.height - 1 - y) * p.width * 4;
        for (int x = 0; x < p.width; ++x) {
            Color32 c = t.pixels()[static_cast<std::size_t>(y) * p.width + x];
            row[x * 4] = c.r; row[x * 4 + 1] = c.g; row[x * 4 + 2] = c.b; row[x * 4 + 3] = c.a;
        }
    }
    return p;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return ImageCodec::EncodePNG(ToPicture(*this)); }

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const { return ImageCodec::EncodeJPG(ToPicture(*this), quality); }

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool) {
    const Texture* src = RenderTexture::active();
    if (!src) src = &ScreenBuffer::Get();
    // The origin is floored so that a negative one moves outwards (-0.5 becomes -1), where a cast
    // would give 0. The size is truncated, so a width of 2.9 copies two columns.
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    bool outside = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int px = sx + x, py = sy + y, dx = destX + x, dy = destY + y;
            // Source and destination are tested pixel by pixel, so a rectangle that is partly
            // outside still copies the part that fits. PixelAt would wrap or clamp here and hide
            // the error.
            if (px < 0 || py < 0 || px >= src->width() || py >= src->height()) { outside = true; continue; }
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) { outside = true; continue; }
            pixels_[static_cast<std::size_t>(dy) * width_ + dx] =
                Stored(src->pixels()[static_cast<std::size_t>(py) * src->width() + px], format_);
        }
    }
    // Reported once after the loops, however many pixels were skipped.
    if (outside) Logger::LogError("Trying to read pixels out of bounds");
    Touch();
}

// Made on first use and shared from then on: all callers hold the same texture, so writing to it
// changes it for everyone. The 16 colours must match the 4 x 4 size or SetPixels32 refuses them.
std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    static std::shared_ptr<Texture2D> t = [] {
        auto tex = std::make_shared<Texture2D>(4, 4);
        tex->SetPixels32(std::vector<Color32>(16, Color32(255, 255, 255, 255)));
        tex->SetName("White");
        return tex;
    }();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::blackTexture() {
    static std::shared_ptr<Texture2D> t = [] {
        auto tex = std::make_shared<Texture2D>(4, 4);
        tex->SetPixels32(std::vector<Color32>(16, Color32(0, 0, 0, 255)));
        tex->SetName("Black");
        return tex;
    }();
    return t;
}

} // namespace engine
