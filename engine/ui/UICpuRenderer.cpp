/*
 * Draws a UI draw list into a texture's pixels on the processor. Render narrows the target to the
 * viewport and to each batch's clip rectangle, then takes the vertices four at a time: upright
 * quads of one colour go to DrawAxisQuad, which steps along texel rows, and the rest are split
 * into two DrawTriangle calls. Both read texels from a Sampler, get the soft edge from ClipFade
 * and finish in BlendPixel. Pixel bounds are clamped to the limit before the loops start, and the
 * row indexing relies on that.
 */
#include "engine/ui/UICpuRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

struct Bounds2 {
    int x0, y0, x1, y1;   // pixel range [x0, x1) x [y0, y1)
};

// a * b / 255, rounded, without a division.
inline std::uint8_t Mul8(int a, int b) {
    // Full strength keeps the value: 128 * 255 + 128 is 32768, plus its own upper part 128 gives
    // 32896, and the shift leaves 128.
    int t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Keeps a raw pointer to the texture's pixels, so the texture must not change while a batch is
// drawn. A null or empty texture samples as white, which leaves the vertex colour alone.
struct Sampler {
    const Texture* tex = nullptr;
    int w = 0, h = 0;
    bool point = true;
    bool repeat = false;
    const Color32* px = nullptr;

    explicit Sampler(const Texture* t) : tex(t) {
        if (!t || t->width() == 0 || t->height() == 0) { tex = nullptr; return; }
        w = t->width();
        h = t->height();
        point = t->filterMode == FilterMode::Point;
        repeat = t->wrapMode == TextureWrapMode::Repeat;
        px = t->pixels().data();
    }
    inline int Wrap(int i, int n) const {
        // The C++ remainder keeps the sign, hence the correction: with 4 texels, index -1 repeats
        // to 3 and index 5 to 1. Clamping gives 0 and 3 instead.
        if (repeat) { int r = i % n; return r < 0 ? r + n : r; }
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    }
    inline Color32 At(int x, int y) const { return px[static_cast<std::size_t>(Wrap(y, h)) * w + Wrap(x, w)]; }
    inline Color32 Sample(float u, float v) const { return Sample(u, v, point); }
    inline Color32 Sample(float u, float v, bool nearest) const {
        if (!tex) return Color32(255, 255, 255, 255);
        // Subtracting a half puts texel centres on whole numbers. In a texture 4 wide, u = 0.125
        // gives 0, the centre of the first texel, and u = 0.5 gives 1.5, halfway between the
        // second and third.
        float fx = u * w - 0.5f, fy = v * h - 0.5f;
        if (nearest) {
            int x = static_cast<int>(std::floor(fx + 0.5f)), y = static_cast<int>(std::floor(fy + 0.5f));
            if (x >= 0 && y >= 0 && x < w && y < h) return px[static_cast<std::size_t>(y) * w + x];
            return At(x, y);
        }
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        int tx = static_cast<int>((fx - x0) * 256.0f), ty = static_cast<int>((fy - y0) * 256.0f);
        Color32 a, b, c, d;
        // Away from the border the four neighbours are read directly; only at the edges is
        // wrapping worth its cost.
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
            const Color32* r0 = px + static_cast<std::size_t>(y0) * w + x0;
            a = r0[0]; b = r0[1]; c = r0[w]; d = r0[w + 1];
        } else {
            a = At(x0, y0); b = At(x0 + 1, y0); c = At(x0, y0 + 1); d = At(x0 + 1, y0 + 1);
        }
        // Four equal texels blend to themselves, so flat areas skip the arithmetic.
        if ((a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) && (a.r == c.r && a.g == c.g && a.b == c.b && a.a == c.a) &&
            (a.r == d.r && a.g == d.g && a.b == d.b && a.a == d.a))
            return a;
        auto lerp = [](int p, int q, int t) { return p + (((q - p) * t) >> 8); };
        auto mix = [&](int pa, int pb, int pc, int pd) { return static_cast<std::uint8_t>(lerp(lerp(pa, pb, tx), lerp(pc, pd, tx), ty)); };
        return Color32(mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a));
    }
};

// Texel and vertex colour are multiplied first, then the clip fade is folded into the alpha.
// Opaque and Multiply do not read that alpha; for them the fade matters only where it reaches 0
// and the callers skip the pixel.
inline void BlendPixel(Color32& dst, Color32 tex, Color32 col, int clipAlpha, BlendMode mode) {
    int r = Mul8(tex.r, col.r), g = Mul8(tex.g, col.g), b = Mul8(tex.b, col.b);
    int a = Mul8(tex.a, col.a);
    if (clipAlpha < 255) a = Mul8(a, clipAlpha);
    switch (mode) {
        case BlendMode::Opaque:
            dst = Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255);
            return;
        case BlendMode::Additive:
            // The added light is scaled by alpha and saturates: 200 plus 200 at alpha 128 is 200 +
            // 100, held at 255 instead of wrapping round.
            dst.r = static_cast<std::uint8_t>(std::min(255, dst.r + Mul8(r, a)));
            dst.g = static_cast<std::uint8_t>(std::min(255, dst.g + Mul8(g, a)));
            dst.b = static_cast<std::uint8_t>(std::min(255, dst.b + Mul8(b, a)));
            return;
        case BlendMode::Multiply:
            dst.r = Mul8(dst.r, r); dst.g = Mul8(dst.g, g); dst.b = Mul8(dst.b, b);
            return;
        case BlendMode::Over:   // UI targets are opaque: the same as AlphaBlend
        case BlendMode::AlphaBlend:
            if (a == 0) return;
            if (a == 255) { dst = Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255); return; }
            // Moves each channel towards the source by a / 255. From 100 to 200 at alpha 128 the
            // step is (12800 + 127) / 255 = 50, giving 150.
            dst.r = static_cast<std::uint8_t>(dst.r + ((r - dst.r) * a + 127) / 255);
            dst.g = static_cast<std::uint8_t>(dst.g + ((g - dst.g) * a + 127) / 255);
            dst.b = static_cast<std::uint8_t>(dst.b + ((b - dst.b) * a + 127) / 255);
            dst.a = static_cast<std::uint8_t>(dst.a + ((255 - dst.a) * a + 127) / 255);
            return;
    }
}

// Alpha (0..255) from the soft clip edges at a pixel centre.
struct ClipFade {
    bool soft = false;
    Rect r;
    Vector2 s;
    // The fade grows from 0 at the edge to full at the softness distance inside it. With softness
    // 10, a centre 2.5 from the edge gives 0.25 and so 63. The weaker axis decides, the two are
    // not multiplied, and an axis without softness does not fade.
    inline int At(float x, float y) const {
        if (!soft) return 255;
        float f = 1.0f;
        if (s.x > 0.0f) f = std::min(f, std::min(x - r.x, r.xMax() - x) / s.x);
        if (s.y > 0.0f) f = std::min(f, std::min(y - r.y, r.yMax() - y) / s.y);
        if (f >= 1.0f) return 255;
        if (f <= 0.0f) return 0;
        return static_cast<int>(f * 255.0f);
    }
};

// Ranges that do not meet come out reversed, [0, 10) and [12, 20) as [12, 10), so callers must
// test for x0 >= x1 and y0 >= y1.
Bounds2 Intersect(const Bounds2& a, const Bounds2& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A float pixel bound clamped into [lo, hi] before it becomes an int, so far off-screen or
// infinite geometry cannot overflow the conversion (NaN gives lo).
int ToPixel(float v, int lo, int hi) {
    // Written as a negated comparison because NaN fails every comparison and so ends up here, not
    // in the cast.
    if (!(v > static_cast<float>(lo))) return lo;
    if (!(v < static_cast<float>(hi))) return hi;
    return static_cast<int>(v);
}

// Rounding up after taking off a half makes the left edge inclusive and the right edge exclusive.
// From 2.3 to 5.5 it gives pixels 2, 3 and 4; pixel 5, whose centre lies exactly on the edge, goes
// to the neighbour. Quads that share an edge therefore neither overlap nor leave a gap.
Bounds2 PixelsCovered(float minX, float minY, float maxX, float maxY, const Bounds2& limit) {
    // A pixel is drawn when its centre is inside.
    return {ToPixel(std::ceil(minX - 0.5f), limit.x0, limit.x1), ToPixel(std::ceil(minY - 0.5f), limit.y0, limit.y1),
            ToPixel(std::ceil(maxX - 0.5f), limit.x0, limit.x1), ToPixel(std::ceil(maxY - 0.5f), limit.y0, limit.y1)};
}

// The comparisons are exact because DrawAxisQuad takes each edge from a single corner and the
// colour from q[0]. Texture coordinates must line up as well, or a quad with a turned image would
// be drawn unturned.
bool AxisAligned(const UIVertex* q) {
    // TR, BR, BL, TL
    return q[0].position.x == q[1].position.x && q[2].position.x == q[3].position.x &&
           q[0].position.y == q[3].position.y && q[1].position.y == q[2].position.y &&
           q[0].uv.x == q[1].uv.x && q[2].uv.x == q[3].uv.x && q[0].uv.y == q[3].uv.y && q[1].uv.y == q[2].uv.y &&
           q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
}

void DrawAxisQuad(const UIVertex* q, Color32* dst, int stride, const Bounds2& limit, const Sampler& s, const ClipFade& fade,
                  BlendMode mode) {
    float xl = q[2].position.x, xr = q[0].position.x, yb = q[1].position.y, yt = q[0].position.y;
    float ul = q[2].uv.x, ur = q[0].uv.x, vb = q[1].uv.y, vt = q[0].uv.y;
    // A mirrored quad has its edges swapped together with their texture coordinates, so the loops
    // run upwards and the image stays mirrored.
    if (xl > xr) { std::swap(xl, xr); std::swap(ul, ur); }
    if (yb > yt) { std::swap(yb, yt); std::swap(vb, vt); }
    if (!(xr - xl > 0.0f) || !(yt - yb > 0.0f)) return;   // empty, or NaN
    Bounds2 b = Intersect(PixelsCovered(xl, yb, xr, yt, limit), limit);
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    const float du = (ur - ul) / (xr - xl), dv = (vt - vb) / (yt - yb);
    const Color32 col = q[0].color;
    if (col.a == 0) return;
    const bool untextured = s.tex == nullptr;
    // One texel per pixel on texel centres: nearest sampling gives the same picture.
    bool nearest = s.point;
    // Testing the first pixel is enough, since a step of one texel keeps all later ones on centres
    // too. A 32 texel image on 32 pixels from a whole position starts at 0 and qualifies; moved by
    // half a pixel it starts at -0.5 and is filtered.
    if (!nearest && s.tex) {
        float fu = (ul + (b.x0 + 0.5f - xl) * du) * s.w - 0.5f, fv = (vb + (b.y0 + 0.5f - yb) * dv) * s.h - 0.5f;
        nearest = Mathf::Abs(Mathf::Abs(du * s.w) - 1.0f) < 1e-4f && Mathf::Abs(Mathf::Abs(dv * s.h) - 1.0f) < 1e-4f &&
                  Mathf::Abs(fu - std::round(fu)) < 1e-3f && Mathf::Abs(fv - std::round(fv)) < 1e-3f;
    }
    const float texW = static_cast<float>(s.w), texH = static_cast<float>(s.h);
    // Texels per pixel in 1/65536 units: 64 texels across 128 pixels give 32768, half a texel. It
    // is worked out in double to limit the error that adds up along a row.
    const std::int64_t step = s.tex ? static_cast<std::int64_t>(static_cast<double>(du) * texW * 65536.0) : 0;
    for (int y = b.y0; y < b.y1; ++y) {
        const float py = y + 0.5f;
        Color32* row = dst + static_cast<std::size_t>(y) * stride;
        if (untextured) {
            for (int x = b.x0; x < b.x1; ++x) {
                int ca = fade.soft ? fade.At(x + 0.5f, py) : 255;
                if (ca != 0) BlendPixel(row[x], Color32(255, 255, 255, 255), col, ca, mode);
            }
            continue;
        }
        // Along a row v is fixed: the two texel rows and their weight are found once; u steps
        // in 16.16 fixed point.
        const float v = vb + (py - yb) * dv;
        const float fy = v * texH - 0.5f;
        const int yFloor = static_cast<int>(std::floor(nearest ? fy + 0.5f : fy));
        const int ty = nearest ? 0 : static_cast<int>((fy - static_cast<float>(yFloor)) * 256.0f);
        const Color32* r0 = s.px + static_cast<std::size_t>(s.Wrap(yFloor, s.h)) * s.w;
        const Color32* r1 = s.px + static_cast<std::size_t>(s.Wrap(yFloor + 1, s.h)) * s.w;
        const float u0 = ul + (b.x0 + 0.5f - xl) * du;
        std::int64_t fx = static_cast<std::int64_t>((static_cast<double>(u0) * texW - 0.5) * 65536.0);
        // Half a texel is added because the shift by 16 below rounds down; together they pick the
        // nearest texel.
        if (nearest) fx += 32768;
        // The position advances in the loop header, so pixels skipped by the fade do not shift the
        // image.
        for (int x = b.x0; x < b.x1; ++x, fx += step) {
            int ca = fade.soft ? fade.At(x + 0.5f, py) : 255;
            if (ca == 0) continue;
            int x0 = static_cast<int>(fx >> 16);
            Color32 texel;
            if (nearest) {
                texel = r0[(x0 >= 0 && x0 < s.w) ? x0 : s.Wrap(x0, s.w)];
            } else {
                int x1 = x0 + 1;
                // Only columns at the border go through Wrap. Before the first texel centre x0 is
                // -1, which becomes the last column when repeating and column 0 when clamping.
                if (x0 < 0 || x1 >= s.w) {
                    x0 = s.Wrap(x0, s.w);
                    x1 = s.Wrap(x1, s.w);
                }
                // The top eight fraction bits are the weight in 256ths, the same scale as ty.
                const int tx = static_cast<int>((fx >> 8) & 255);
                const Color32 a = r0[x0], bb = r0[x1], c = r1[x0], d = r1[x1];
                auto lerp = [](int p, int q, int t) { return p + (((q - p) * t) >> 8); };
                auto mix = [&](int pa, int pb, int pc, int pd) {
                    return static_cast<std::uint8_t>(lerp(lerp(pa, pb, tx), lerp(pc, pd, tx), ty));
                };
                texel = Color32(mix(a.r, bb.r, c.r, d.r), mix(a.g, bb.g, c.g, d.g), mix(a.b, bb.b, c.b, d.b), mix(a.a, bb.a, c.a, d.a));
            }
            BlendPixel(row[x], texel, col, ca, mode);
        }
    }
}

// strictB leaves out the edge opposite b (the diagonal shared by a quad's two triangles).
void DrawTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c, Color32* dst, int stride, const Bounds2& limit,
                  const Sampler& s, const ClipFade& fade, BlendMode mode, bool strictB) {
    float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                 (c.position.x - a.position.x) * (b.position.y - a.position.y);
    if (area == 0.0f || !std::isfinite(area)) return;   // degenerate, or non-finite geometry
    float minX = std::min({a.position.x, b.position.x, c.position.x}), maxX = std::max({a.position.x, b.position.x, c.position.x});
    float minY = std::min({a.position.y, b.position.y, c.position.y}), maxY = std::max({a.position.y, b.position.y, c.position.y});
    // A generous box: the edge tests decide which pixels are inside.
    Bounds2 box{ToPixel(std::floor(minX), limit.x0, limit.x1), ToPixel(std::floor(minY), limit.y0, limit.y1),
                ToPixel(std::ceil(maxX) + 1.0f, limit.x0, limit.x1), ToPixel(std::ceil(maxY) + 1.0f, limit.y0, limit.y1)};
    Bounds2 bb = Intersect(box, limit);
    // The area is signed, so dividing by it makes the weights positive inside for either winding,
    // and flipped quads are drawn too.
    const float inv = 1.0f / area;
    for (int y = bb.y0; y < bb.y1; ++y) {
        float py = y + 0.5f;
        Color32* row = dst + static_cast<std::size_t>(y) * stride;
        for (int x = bb.x0; x < bb.x1; ++x) {
            float px = x + 0.5f;
            // w0, w1 and w2 are the shares of a, b and c at the pixel centre. They add up to one,
            // and each is zero on the edge opposite its vertex.
            float w0 = ((b.position.x - px) * (c.position.y - py) - (c.position.x - px) * (b.position.y - py)) * inv;
            float w1 = ((c.position.x - px) * (a.position.y - py) - (a.position.x - px) * (c.position.y - py)) * inv;
            float w2 = 1.0f - w0 - w1;
            // Pixels on an edge count as inside, so a centre exactly on the diagonal would be
            // blended by both halves of a quad and show as a seam when translucent. Skipping w1 ==
            // 0 in one half draws it once.
            if (w0 < 0.0f || w2 < 0.0f || w1 < 0.0f || (strictB && w1 == 0.0f)) continue;
            int ca = fade.At(px, py);
            if (ca == 0) continue;
            float u = w0 * a.uv.x + w1 * b.uv.x + w2 * c.uv.x, v = w0 * a.uv.y + w1 * b.uv.y + w2 * c.uv.y;
            // The added half rounds to the nearest value, where the cast alone would cut off.
            Color32 col(static_cast<std::uint8_t>(w0 * a.color.r + w1 * b.color.r + w2 * c.color.r + 0.5f),
                        static_cast<std::uint8_t>(w0 * a.color.g + w1 * b.color.g + w2 * c.color.g + 0.5f),
                        static_cast<std::uint8_t>(w0 * a.color.b + w1 * b.color.b + w2 * c.color.b + 0.5f),
                        static_cast<std::uint8_t>(w0 * a.color.a + w1 * b.color.a + w2 * c.color.a + 0.5f));
            BlendPixel(row[x], s.Sample(u, v), col, ca, mode);
        }
    }
}

} // namespace

void UICpuRenderer::Render(const UIDrawList& list, Texture& target, const Rect& viewport) {
    if (target.width() == 0 || target.height() == 0 || list.vertices.empty()) return;
    Color32* dst = target.mutablePixels().data();
    const int stride = target.width();
    Bounds2 full{0, 0, target.width(), target.height()};
    // A viewport without a positive width and height means the whole target.
    if (viewport.width > 0.0f && viewport.height > 0.0f)
        full = Intersect(full, PixelsCovered(viewport.x, viewport.y, viewport.xMax(), viewport.yMax(), full));
    // There is no depth test: batches are drawn in list order and later ones cover earlier ones.
    for (const UIDrawBatch& batch : list.batches) {
        Sampler sampler(batch.texture);
        Bounds2 limit = full;
        ClipFade fade;
        if (batch.clipped) {
            // The clip rectangle cuts hard through the limit; softness only fades the pixels that
            // remain inside it.
            limit = Intersect(limit, PixelsCovered(batch.clipRect.x, batch.clipRect.y, batch.clipRect.xMax(),
                                                   batch.clipRect.yMax(), limit));
            fade.soft = batch.clipSoftness.x > 0.0f || batch.clipSoftness.y > 0.0f;
            fade.r = batch.clipRect;
            fade.s = batch.clipSoftness;
        }
        if (limit.x0 >= limit.x1 || limit.y0 >= limit.y1) continue;
        // The end is held to the vertices that exist, and the loop takes complete quads only: of
        // 10 vertices, 8 are drawn and the last 2 ignored.
        const int end = std::min<int>(batch.firstVertex + batch.vertexCount, static_cast<int>(list.vertices.size()));
        for (int i = batch.firstVertex; i + 3 < end; i += 4) {
            const UIVertex* q = &list.vertices[i];
            if (AxisAligned(q)) {
                DrawAxisQuad(q, dst, stride, limit, sampler, fade, batch.blend);
            } else {
                // Both halves have the diagonal q[0] to q[2] opposite their middle vertex, which
                // is what strictB refers to; exactly one of the calls must set it.
                DrawTriangle(q[0], q[1], q[2], dst, stride, limit, sampler, fade, batch.blend, false);
                DrawTriangle(q[2], q[3], q[0], dst, stride, limit, sampler, fade, batch.blend, true);
            }
        }
    }
}

} // namespace engine
