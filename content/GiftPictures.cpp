// Generated pictures of the gifting page: an item picture per gift ("gift/" + id), the five
// status icons and the default face.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/GiftContent.h"
#include "engine/Color.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace content {
namespace gift_pictures {

using engine::Color;

// The position in the list matters: it decides the tile's place on the page and the car's colour.
// CarPicture divides it by 8, so a ninth car would get the hue of the first again.
constexpr const char* kCars[] = {"lunchbox", "jetfire", "speedback", "farcaster", "reaper", "turtle", "desertfox", "aero3s"};
// Written out in full because the numbers have gaps: the reaper has styles 1 and 3.
constexpr const char* kStyles[] = {
    "bruteforcestyle1",     "bruteforcestyle2",     "lunchboxcombostyle1",  "lunchboxcombostyle2",  "lunchboxcombostyle3",
    "jetfirecombostyle1",   "jetfirecombostyle2",   "jetfirecombostyle3",   "jetfirecombostyle4",   "speedbackcombostyle1",
    "speedbackcombostyle2", "fightmonsterstyle1",   "fightmonsterstyle2",   "farcastercombostyle1", "farcastercombostyle2",
    "farcastercombostyle3", "reapercombostyle1",    "reapercombostyle3",    "desertfoxcombostyle1", "desertfoxcombostyle2"};

// Maps h from 0 to 1 around the colour wheel, then squeezes each channel into 0.25 to 0.95 so that
// no colour is pure or black. For h = 1/3 the clamped channels are 0, 1, 0, giving (0.25, 0.95,
// 0.25), a green.
Color Hue(float h) {
    const float r = std::fabs(h * 6.0f - 3.0f) - 1.0f, g = 2.0f - std::fabs(h * 6.0f - 2.0f), b = 2.0f - std::fabs(h * 6.0f - 4.0f);
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; };
    return Color(0.25f + 0.7f * clamp(r), 0.25f + 0.7f * clamp(g), 0.25f + 0.7f * clamp(b), 1.0f);
}

// Pixels are painted from the top row; textures keep rows from the bottom.
struct Canvas {
    int w, h;
    std::vector<Color> pixels;
    Canvas(int width, int height) : w(width), h(height), pixels(static_cast<std::size_t>(width * height), Color(0, 0, 0, 0)) {}
    // Drops points outside the canvas, so shapes may overlap its edges, and flips the row: on a
    // canvas 64 high, y = 0 is stored in row 63. A pixel is replaced, not blended.
    void Set(int x, int y, Color c) {
        if (x >= 0 && x < w && y >= 0 && y < h) pixels[static_cast<std::size_t>((h - 1 - y) * w + x)] = c;
    }
    // The right and lower bounds are exclusive: Box(8, 28, 120, 46) fills 112 by 18 pixels.
    void Box(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
    // Tests the centre of each pixel, hence the added 0.5, and gives a hard edge without
    // smoothing.
    void Disc(float cx, float cy, float r, Color c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) Set(x, y, c);
    }
    std::shared_ptr<engine::Asset> Texture() const {
        auto texture = std::make_shared<engine::Texture2D>(w, h);
        texture->SetPixels(pixels);
        return texture;
    }
};

// A car side view in the car's colour, on a ribboned gift tag.
std::shared_ptr<engine::Asset> CarPicture(int index) {
    Canvas c(128, 64);
    const Color body = Hue(static_cast<float>(index) / 8.0f);
    const Color dark(0.05f, 0.05f, 0.06f, 1.0f), glass(0.55f, 0.75f, 0.9f, 1.0f);
    // Later shapes cover earlier ones, so the order counts: body and cabin, then windows, then
    // tyres with the hubs on top.
    c.Box(8, 28, 120, 46, body);
    c.Box(34, 14, 92, 28, body);
    c.Box(40, 18, 62, 28, glass);
    c.Box(66, 18, 86, 28, glass);
    c.Disc(32, 48, 9, dark);
    c.Disc(96, 48, 9, dark);
    c.Disc(32, 48, 4, Color(0.7f, 0.7f, 0.72f, 1));
    c.Disc(96, 48, 4, Color(0.7f, 0.7f, 0.72f, 1));
    c.Box(112, 31, 120, 36, Color(1.0f, 0.9f, 0.5f, 1));
    return c.Texture();
}

// A paint swatch: three stripes of the style's colours in a round frame.
std::shared_ptr<engine::Asset> StylePicture(int index) {
    Canvas c(64, 64);
    c.Disc(32, 32, 30, Color(0.9f, 0.9f, 0.92f, 1));
    for (int k = 0; k < 3; ++k) {
        // The fmod keeps the hue below 1: for style 19 and stripe 2 the sum is 2.603 + 0.44 =
        // 3.043, which wraps to 0.043.
        const Color stripe = Hue(std::fmod(static_cast<float>(index) * 0.137f + static_cast<float>(k) * 0.22f, 1.0f));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = x + 0.5f - 32.0f, dy = y + 0.5f - 32.0f;
                // Bands run diagonally. At the centre 90 / 60 gives band 1; where dx + dy falls
                // below -30 it is band 0, and from 30 up band 2. The radius of 26 leaves a ring of
                // the disc below as the frame.
                const int band = static_cast<int>((dx + dy + 90.0f) / 60.0f);
                if (dx * dx + dy * dy <= 26.0f * 26.0f && band == k) c.Set(x, y, stripe);
            }
    }
    return c.Texture();
}

// A round status badge with its mark: a clock hand, a tick, a cross, a bar or a star-like dot.
std::shared_ptr<engine::Asset> StatusPicture(int status) {
    // Indexed by status without a check, so only 0 to 4 are valid. The order must match the names
    // listed in RegisterGiftPictures.
    const Color colours[] = {{0.95f, 0.75f, 0.15f, 1}, {0.30f, 0.78f, 0.40f, 1}, {0.86f, 0.26f, 0.24f, 1},
                             {0.55f, 0.57f, 0.62f, 1}, {0.30f, 0.55f, 0.90f, 1}};
    Canvas c(48, 48);
    c.Disc(24, 24, 22, colours[status]);
    const Color ink(1, 1, 1, 1);
    switch (status) {
    case 0: c.Box(22, 10, 26, 26, ink); c.Box(22, 22, 34, 26, ink); break;
    case 1:
        // The tick is made of small squares moved one pixel at a time: a short stroke down to the
        // right, then a longer one up.
        for (int i = 0; i < 8; ++i) c.Box(12 + i, 22 + i, 16 + i, 26 + i, ink);
        for (int i = 0; i < 16; ++i) c.Box(19 + i, 28 - i, 23 + i, 32 - i, ink);
        break;
    case 2:
        for (int i = 0; i < 22; ++i) {
            c.Box(13 + i, 13 + i, 17 + i, 17 + i, ink);
            c.Box(31 - i, 13 + i, 35 - i, 17 + i, ink);
        }
        break;
    case 3: c.Box(12, 22, 36, 26, ink); break;
    default: c.Disc(24, 24, 8, ink); break;
    }
    return c.Texture();
}

// A grey head and shoulders.
std::shared_ptr<engine::Asset> FacePicture() {
    Canvas c(64, 64);
    c.Disc(32, 32, 31, Color(0.30f, 0.33f, 0.40f, 1));
    c.Disc(32, 24, 11, Color(0.75f, 0.77f, 0.82f, 1));
    // The shoulders are a disc reaching down to y = 78; Set cuts off what lies below the canvas.
    c.Disc(32, 58, 20, Color(0.75f, 0.77f, 0.82f, 1));
    return c.Texture();
}

} // namespace gift_pictures

using namespace gift_pictures;

// The array has no end marker, so callers must use the count. It is static data, and the pointer
// stays valid for the whole run.
const char* const* GiftCarIds(int& count) {
    count = static_cast<int>(std::size(kCars));
    return kCars;
}

const char* const* GiftStyleIds(int& count) {
    count = static_cast<int>(std::size(kStyles));
    return kStyles;
}

void RegisterGiftPictures() {
    const std::string folder = "theme1/HD/";
    // Only a function is registered per picture. It captures the index by value, because it may be
    // called after the loop has ended.
    for (int i = 0; i < static_cast<int>(std::size(kCars)); ++i)
        engine::Resources::RegisterAsset(folder + "gift/" + kCars[i], [i] { return CarPicture(i); });
    for (int i = 0; i < static_cast<int>(std::size(kStyles)); ++i)
        engine::Resources::RegisterAsset(folder + "gift/" + kStyles[i], [i] { return StylePicture(i); });
    // The position in this list is the status number passed to StatusPicture: 0 pending, 1
    // accepted, 2 refused, 3 expired, 4 owned.
    const char* status[] = {"gift_pending_icon", "gift_accepted_icon", "gift_refused_icon", "gift_expired_icon", "gift_owned_icon"};
    for (int s = 0; s < 5; ++s) engine::Resources::RegisterAsset(folder + status[s], [s] { return StatusPicture(s); });
    engine::Resources::RegisterAsset(folder + "gift_default_avatar", [] { return FacePicture(); });
}

} // namespace content
