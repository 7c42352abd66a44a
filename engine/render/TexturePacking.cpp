// Texture2D::PackTextures: shelves of pictures, tallest first, in a power-of-two atlas.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// A rectangle in atlas pixels. In the size list x and y stay 0; Shelves fills them in its output.
struct Placed {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rounds up, so 5 gives 8, while 8 stays 8 and anything below 2 gives 1. The cap keeps the shift
// from overflowing.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 24)) p <<= 1;
    return p;
}

// Places the sizes on shelves of the given width; returns the height used.
int Shelves(const std::vector<Placed>& sizes, const std::vector<std::size_t>& order, int width, int padding,
            std::vector<Placed>& out) {
    out.assign(sizes.size(), Placed{});
    // x and y mark the next free corner, and shelf the tallest picture on the current shelf.
    // Starting at padding leaves a border on the left and bottom edges.
    int x = padding, y = padding, shelf = 0;
    for (std::size_t i : order) {
        const Placed& s = sizes[i];
        // The first picture of a shelf is placed even when it is too wide, since a new shelf would
        // offer it no more room.
        if (x > padding && x + s.w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        // Stored under the input index and not the placing order, so the caller can match results
        // to textures.
        out[i] = {x, y, s.w, s.h};
        x += s.w + padding;
        shelf = std::max(shelf, s.h);
    }
    return y + shelf + padding;
}

} // namespace

// Tries a layout at full size and shrinks all pictures by one common scale until the atlas fits in
// maxSize, then resizes this texture and copies the pictures in. Sizes are recomputed from the
// originals on each attempt, so rounding does not add up.
std::vector<Rect> Texture2D::PackTextures(const std::vector<std::shared_ptr<Texture2D>>& textures, int padding, int maxSize) {
    padding = std::max(padding, 0);
    maxSize = std::max(maxSize, 1);
    std::vector<Rect> rects(textures.size());
    std::vector<std::size_t> order(textures.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A null texture or one scaled to nothing still takes one pixel, so each input gets a
    // rectangle with some area.
    auto sizeOf = [&](std::size_t i, float scale) {
        const Texture2D* t = textures[i].get();
        const int w = t ? t->width() : 0, h = t ? t->height() : 0;
        return Placed{0, 0, std::max(1, static_cast<int>(std::floor(w * scale))), std::max(1, static_cast<int>(std::floor(h * scale)))};
    };
    // The stable sort keeps equal heights in input order, which makes the layout repeatable.
    // Sorting once is enough, as a common scale never reverses the order of heights.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizeOf(a, 1.0f).h > sizeOf(b, 1.0f).h; });

    float scale = 1.0f;
    std::vector<Placed> sizes(textures.size()), placed;
    int width = 1, height = 1;
    for (int attempt = 0; attempt < 64; ++attempt) {
        long long area = 0;
        int widest = 1;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            sizes[i] = sizeOf(i, scale);
            area += static_cast<long long>(sizes[i].w + padding) * (sizes[i].h + padding);
            widest = std::max(widest, sizes[i].w + 2 * padding);
        }
        // Starts from the side of a square holding the total area. Four 60 x 60 pictures with
        // padding 2 need 4 x 62 x 62 = 15376, so 124 and then width 128; two shelves of two reach
        // height 126, rounded to 128.
        width = NextPowerOfTwo(std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))))));
        height = Shelves(sizes, order, width, padding, placed);
        // A tall stack is folded into a wider atlas.
        while (height > width && width * 2 <= maxSize) {
            width *= 2;
            height = Shelves(sizes, order, width, padding, placed);
        }
        height = NextPowerOfTwo(height);
        if (width <= maxSize && height <= maxSize) break;
        // Scales by how far the longer side overshoots, with a tenth more to make up for space
        // lost between shelves: 2048 against a maxSize of 1024 gives 0.45.
        scale *= 0.9f * static_cast<float>(maxSize) / static_cast<float>(std::max(width, height));
    }
    // Matters when the attempts run out without a fit; the copy loops below then cut off whatever
    // lies beyond the edge.
    width = std::min(width, maxSize);
    height = std::min(height, maxSize);

    Resize(width, height, format(), mipmapCount() > 1);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height, Color32(0, 0, 0, 0));
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const Texture2D* t = textures[i].get();
        const Placed& p = placed[i];
        rects[i] = Rect(static_cast<float>(p.x) / width, static_cast<float>(p.y) / height, static_cast<float>(p.w) / width,
                        static_cast<float>(p.h) / height);
        if (!t) continue;
        // Unscaled pictures are copied pixel for pixel. Scaled ones are sampled at pixel centres,
        // so a picture 2 wide reads u = 0.25 and 0.75.
        const bool same = p.w == t->width() && p.h == t->height();
        for (int y = 0; y < p.h && p.y + y < height; ++y)
            for (int x = 0; x < p.w && p.x + x < width; ++x) {
                const Color c = same ? t->GetPixel(x, y)
                                     : t->GetPixelBilinear((x + 0.5f) / static_cast<float>(p.w), (y + 0.5f) / static_cast<float>(p.h));
                pixels[static_cast<std::size_t>(p.y + y) * width + (p.x + x)] = Color32(c);
            }
    }
    SetPixels32(pixels);
    Apply();
    return rects;
}

} // namespace engine
