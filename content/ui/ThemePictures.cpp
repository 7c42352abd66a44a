/*
 * Paints the interface's generated pictures into arrays of colours, with no image files. Build
 * lists a PictureSpec for each picture, holding its name, size, slice border and painter function,
 * and Pictures hands out that one list, so nothing is painted until a caller runs a painter. A
 * painter needs a buffer of w * h colours; it first sets every pixel through Fill, Rounded,
 * Outline or its own loop, then lays shapes on top, so the order of its calls matters. Coordinates
 * are pixels with y growing downward.
 */
#include "content/ui/ThemePictures.h"

#include <algorithm>
#include <cmath>

namespace content::theme {
namespace {

using engine::Color;
using Pixels = std::vector<Color>;

// Pixels lie row by row from the top, and nothing checks the bounds: in a 48-wide picture (3, 2)
// is index 2 * 48 + 3 = 99.
Color& At(Pixels& p, int w, int x, int y) { return p[static_cast<std::size_t>(y * w + x)]; }

// How much of the pixel at (x, y) lies inside a rounded rectangle inset by `inset`.
float RoundedCoverage(int w, int h, float radius, float inset, int x, int y) {
    // The pixel is judged by its centre, hence the half-pixel shift.
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float left = inset, right = static_cast<float>(w) - inset, top = inset, bottom = static_cast<float>(h) - inset;
    // The radius shrinks with the inset, so the inner and outer corners share a centre and the
    // ring keeps one width around the bend: radius 14 inset by 2 gives 12, both centred 14 pixels
    // in.
    const float r = std::max(0.0f, radius - inset);
    // The nearest point of the core rectangle that remains when the corner radius is taken off
    // each side. std::clamp needs its low bound not above its high one, so the radius may be at
    // most half the shorter side.
    const float cx = std::clamp(px, left + r, right - r), cy = std::clamp(py, top + r, bottom - r);
    const float dx = px - cx, dy = py - cy;
    // Signed distance to the outline, negative inside. Square corners need the box distance
    // instead: with r at 0 the core is the whole box, so the distance to it would be 0 for every
    // inner pixel and give them half coverage.
    const float outside = r > 0.0f ? std::sqrt(dx * dx + dy * dy) - r
                                   : std::max(std::max(left - px, px - right), std::max(top - py, py - bottom));
    // Turns the distance into a soft edge one pixel wide. In a 48 x 48 box of radius 14, pixel (3,
    // 4) is 14.16 from the corner's centre, so 0.16 outside, and gets a coverage of about 0.34.
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// Blends with straight, not premultiplied, alpha: each colour is weighted by its own alpha and
// divided by the resulting one. A source of zero alpha or coverage leaves a visible pixel as it
// was, so blending in a clear colour cannot erase.
Color Over(Color under, Color over, float coverage) {
    const float a = over.a * coverage;
    const float outA = a + under.a * (1.0f - a);
    // Nothing visible on either side: returning here avoids dividing by zero below.
    if (outA <= 0.0f) return Color(1, 1, 1, 0);
    auto mix = [&](float u, float o) { return (o * a + u * under.a * (1.0f - a)) / outA; };
    return Color(mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), outA);
}

// A rounded box: a border ring of `ring` pixels and a fill whose top is lighter by `sheen`.
void Rounded(Pixels& p, int w, int h, float radius, float ring, Color edge, Color fill, float sheen) {
    // Every pixel is overwritten, including the corners, which become clear, so this needs no Fill
    // before it and wipes out whatever was drawn earlier.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float outer = RoundedCoverage(w, h, radius, 0.0f, x, y);
            // Without a ring the fill reaches the outer edge.
            const float inner = ring > 0.0f ? RoundedCoverage(w, h, radius, ring, x, y) : outer;
            // Runs from 0 in the top row to 1 in the bottom one; the max keeps a picture one pixel
            // high from dividing by zero.
            const float t = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
            Color f = fill;
            // The sheen fades out downward and is capped at 1: the Button's 0.86 grey plus 0.14 is
            // full white in the top row and plain 0.86 in the bottom one.
            f.r = std::min(1.0f, f.r + sheen * (1.0f - t));
            f.g = std::min(1.0f, f.g + sheen * (1.0f - t));
            f.b = std::min(1.0f, f.b + sheen * (1.0f - t));
            Color c = Over(Color(1, 1, 1, 0), edge, outer);
            // The fill goes over the edge colour, so a partly covered pixel on the inner border
            // mixes the two instead of letting the background through.
            c = Over(c, f, inner);
            At(p, w, x, y) = c;
        }
}

void Outline(Pixels& p, int w, int h, float radius, float ring, Color edge) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ring is what the outer shape covers and the inset one does not. In the middle
            // both are 1, which leaves 0 and a clear centre.
            const float cover = RoundedCoverage(w, h, radius, 0.0f, x, y) - RoundedCoverage(w, h, radius, ring, x, y);
            At(p, w, x, y) = Over(Color(1, 1, 1, 0), edge, std::max(0.0f, cover));
        }
}

void Fill(Pixels& p, Color c) { std::fill(p.begin(), p.end(), c); }

// Replaces pixels instead of blending, so a clear colour does cut here. The end coordinates are
// exclusive and parts outside the picture are clipped: 14 to 18 paints columns 14 to 17.
void Rect(Pixels& p, int w, int x0, int y0, int x1, int y1, Color c) {
    // The height follows from the buffer, which must therefore hold whole rows of w pixels.
    const int h = static_cast<int>(p.size()) / w;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) At(p, w, x, y) = c;
}

// Blends over what is already there. Parts beyond the picture are simply not visited, so a centre
// near the edge gives a cut-off disc.
void Disc(Pixels& p, int w, int h, float cx, float cy, float r, Color c) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // The edge fades over one pixel: a pixel centre exactly r away gets half coverage.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            At(p, w, x, y) = Over(At(p, w, x, y), c, cover);
        }
}

// A convex polygon, points in pixels.
void Polygon(Pixels& p, int w, int h, const std::vector<std::pair<float, float>>& pts, Color c) {
    // A point is inside when it lies on the same side of every edge, so the points may run either
    // way round. The list needs at least three points; an empty one would paint the whole picture.
    // Edges are hard, with no partial coverage.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float sign = 0.0f;
            bool inside = true;
            for (std::size_t i = 0; i < pts.size() && inside; ++i) {
                const auto [ax, ay] = pts[i];
                const auto [bx, by] = pts[(i + 1) % pts.size()];
                const float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
                // A centre exactly on an edge's line counts for neither side, so it does not rule
                // the pixel out.
                if (cross != 0.0f) {
                    if (sign == 0.0f) sign = cross;
                    else if ((cross > 0.0f) != (sign > 0.0f)) inside = false;
                }
            }
            if (inside) At(p, w, x, y) = Over(At(p, w, x, y), c, 1.0f);
        }
}

const Color kWhite(1, 1, 1, 1);
// Erases when written by Fill or Rect, but not when blended through Over.
const Color kClear(1, 1, 1, 0);

// The painters are stored and run after this function has returned, so they must not hold
// references to its locals.
std::vector<PictureSpec> Build() {
    std::vector<PictureSpec> list;
    // Passes no final flag, so PictureSpec's own default applies; texture below passes false and a
    // border of 0.
    auto add = [&](std::string name, int w, int h, int border, auto paint) {
        list.push_back({std::move(name), w, h, border, paint});
    };
    auto texture = [&](std::string name, int w, int h, auto paint) { list.push_back({std::move(name), w, h, 0, paint, false}); };
    // Tinted by the widget: drawn in whites and greys.
    add("Panel", 48, 48, 16, [](Pixels& p, int w, int h) { Rounded(p, w, h, 14, 2, Color(0.75f, 0.78f, 0.85f, 1), kWhite, 0.0f); });
    // The slice border of 16 is wider than the corner radius of 14, so the rounded corners lie
    // wholly in the parts that slicing does not stretch.
    add("Button", 48, 48, 16, [](Pixels& p, int w, int h) { Rounded(p, w, h, 14, 2, Color(0.6f, 0.6f, 0.6f, 1), Color(0.86f, 0.86f, 0.86f, 1), 0.14f); });
    add("SelectionFrame", 48, 48, 18, [](Pixels& p, int w, int h) { Outline(p, w, h, 16, 4, kWhite); });
    add("White", 8, 8, 0, [](Pixels& p, int, int) { Fill(p, kWhite); });
    add("ProgressBar", 32, 32, 12, [](Pixels& p, int w, int h) { Rounded(p, w, h, 12, 2, Color(0.5f, 0.5f, 0.5f, 1), Color(0.2f, 0.2f, 0.2f, 1), 0.0f); });
    // With no ring, edge and fill both cover the soft rim, so its alpha is built up twice:
    // coverage 0.5 ends as 0.75.
    add("ProgressBarFill", 32, 32, 12, [](Pixels& p, int w, int h) { Rounded(p, w, h, 12, 0, kWhite, kWhite, 0.0f); });
    add("Checkmark", 32, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        // A tick is not convex, so it is made of two convex pieces that meet at (14, 27).
        Polygon(p, w, h, {{4, 17}, {9, 12}, {14, 19}, {14, 27}}, Color(0.2f, 0.8f, 0.3f, 1));
        Polygon(p, w, h, {{11, 23}, {25, 6}, {29, 10}, {14, 27}}, Color(0.2f, 0.8f, 0.3f, 1));
    });
    add("Placeholder", 64, 64, 0, [](Pixels& p, int w, int h) {
        Rounded(p, w, h, 10, 3, Color(0.3f, 0.33f, 0.4f, 1), Color(0.55f, 0.58f, 0.65f, 1), 0.0f);
        Disc(p, w, h, 32, 24, 11, Color(0.85f, 0.87f, 0.9f, 1));
        // Centred near the bottom edge, so only the upper part of this disc shows.
        Disc(p, w, h, 32, 60, 22, Color(0.85f, 0.87f, 0.9f, 1));
    });
    // Icons in their own colours.
    add("icon_coin", 32, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 16, 16, 14, Color(0.85f, 0.6f, 0.1f, 1));
        Disc(p, w, h, 16, 16, 10.5f, Color(1.0f, 0.82f, 0.25f, 1));
        Rect(p, w, 14, 9, 18, 23, Color(0.85f, 0.6f, 0.1f, 1));
    });
    add("icon_gem", 32, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Polygon(p, w, h, {{16, 30}, {2, 12}, {8, 4}, {24, 4}, {30, 12}}, Color(0.2f, 0.7f, 0.9f, 1));
        Polygon(p, w, h, {{16, 26}, {8, 12}, {12, 7}, {20, 7}, {24, 12}}, Color(0.55f, 0.92f, 1.0f, 1));
    });
    add("icon_fuel", 32, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Rounded(p, w, h, 0, 0, kClear, kClear, 0);
        Polygon(p, w, h, {{5, 8}, {12, 3}, {25, 3}, {25, 29}, {5, 29}}, Color(0.85f, 0.2f, 0.2f, 1));
        Rect(p, w, 10, 12, 20, 15, Color(1, 0.85f, 0.85f, 1));
        Rect(p, w, 26, 6, 29, 20, Color(0.6f, 0.15f, 0.15f, 1));
    });
    add("icon_nos", 32, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Rect(p, w, 13, 2, 19, 7, Color(0.7f, 0.7f, 0.75f, 1));
        Polygon(p, w, h, {{9, 10}, {13, 7}, {19, 7}, {23, 10}, {23, 30}, {9, 30}}, Color(0.15f, 0.45f, 0.95f, 1));
        Rect(p, w, 11, 16, 21, 22, Color(0.9f, 0.95f, 1.0f, 1));
    });
    add("icon_lock", 32, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 16, 12, 8, Color(0.8f, 0.82f, 0.86f, 1));
        Disc(p, w, h, 16, 12, 5, kClear);
        Rect(p, w, 11, 12, 21, 14, kClear);
        Rect(p, w, 6, 14, 26, 30, Color(0.8f, 0.82f, 0.86f, 1));
        Rect(p, w, 15, 19, 17, 25, Color(0.3f, 0.3f, 0.35f, 1));
    });
    add("arrow_left", 48, 48, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Polygon(p, w, h, {{8, 24}, {32, 4}, {40, 10}, {22, 24}, {40, 38}, {32, 44}}, kWhite);
    });
    add("arrow_right", 48, 48, 0, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Polygon(p, w, h, {{40, 24}, {16, 44}, {8, 38}, {26, 24}, {8, 10}, {16, 4}}, kWhite);
    });
    // The language chooser's flags (drawn at their own size on the tiles) and the marker
    // framing the chosen tile.
    add("flag_en", 144, 96, 0, [](Pixels& p, int w, int h) {
        const Color red(0.8f, 0.1f, 0.15f, 1), blue(0.05f, 0.15f, 0.45f, 1);
        Fill(p, blue);
        // The diagonals come first and the upright cross covers their middle. The light bars are
        // 28 pixels wide and the red ones 16 on the same centre lines, which leaves a light margin
        // of 6 on each side.
        Polygon(p, w, h, {{0, 0}, {16, 0}, {144, 84}, {144, 96}, {128, 96}, {0, 12}}, Color(0.95f, 0.95f, 0.95f, 1));
        Polygon(p, w, h, {{128, 0}, {144, 0}, {144, 12}, {16, 96}, {0, 96}, {0, 84}}, Color(0.95f, 0.95f, 0.95f, 1));
        Rect(p, w, 0, 34, w, 62, Color(0.95f, 0.95f, 0.95f, 1));
        Rect(p, w, 58, 0, 86, h, Color(0.95f, 0.95f, 0.95f, 1));
        Rect(p, w, 0, 40, w, 56, red);
        Rect(p, w, 64, 0, 80, h, red);
    });
    add("flag_ar", 144, 96, 0, [](Pixels& p, int w, int h) {
        Fill(p, Color(0.0f, 0.45f, 0.2f, 1));
        Rect(p, w, 0, 0, 36, h, Color(0.95f, 0.95f, 0.95f, 1));
        Disc(p, w, h, 87, 48, 21, Color(0.95f, 0.95f, 0.95f, 1));
        // Cuts a crescent by painting over the light disc, shifted right and up; its colour must
        // stay equal to the background's.
        Disc(p, w, h, 95, 43, 18, Color(0.0f, 0.45f, 0.2f, 1));
    });
    add("flag_es", 144, 96, 0, [](Pixels& p, int w, int h) {
        Fill(p, Color(0.78f, 0.07f, 0.12f, 1));
        Rect(p, w, 0, 24, w, 72, Color(1.0f, 0.77f, 0.0f, 1));
    });
    // The orange has the same value as Colours::kAccent but is written out here, as in other
    // pictures below, so a change there does not carry over.
    add("language_selected", 260, 240, 0, [](Pixels& p, int w, int h) { Outline(p, w, h, 20, 6, Color(0.95f, 0.55f, 0.10f, 1)); });
    // Older names the localised-picture components load.
    add("EN/Logo", 128, 48, 0, [](Pixels& p, int w, int h) { Rounded(p, w, h, 10, 3, Color(0.1f, 0.12f, 0.16f, 1), Color(0.1f, 0.4f, 0.9f, 1), 0.1f); });
    add("AR/Logo", 128, 48, 0, [](Pixels& p, int w, int h) { Rounded(p, w, h, 10, 3, Color(0.1f, 0.12f, 0.16f, 1), Color(0.1f, 0.6f, 0.3f, 1), 0.1f); });
    add("EN/LanguageFlag", 48, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, Color(0.95f, 0.95f, 0.95f, 1));
        Rect(p, w, 0, 13, w, 19, Color(0.8f, 0.1f, 0.15f, 1));
        Rect(p, w, 21, 0, 27, h, Color(0.8f, 0.1f, 0.15f, 1));
    });
    add("AR/LanguageFlag", 48, 32, 0, [](Pixels& p, int w, int h) {
        Fill(p, Color(0.0f, 0.45f, 0.2f, 1));
        Rect(p, w, 0, 0, 12, h, Color(0.95f, 0.95f, 0.95f, 1));
    });
    // Textures only (kept out of the atlas, whose sprites keep their places): a chooser
    // item's picture and its pressed twin, the page dots.
    texture("ItemArt", 220, 150, [](Pixels& p, int w, int h) { Rounded(p, w, h, 14, 3, Color(0.30f, 0.34f, 0.42f, 1), Color(0.10f, 0.12f, 0.18f, 1), 0.06f); });
    texture("ItemArt_pressed", 220, 150, [](Pixels& p, int w, int h) { Rounded(p, w, h, 14, 3, Color(0.95f, 0.55f, 0.10f, 1), Color(0.24f, 0.40f, 0.72f, 1), 0.0f); });
    // The watch-videos button's "restore": a circling arrow, tinted by its widget.
    texture("restore", 32, 32, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        // 55 discs stamped along an arc. They sit about 0.9 pixels apart with a radius of 2.2, so
        // they merge into one stroke, and a quarter circle from 330 back to 60 degrees stays open.
        for (int degrees = 60; degrees <= 330; degrees += 5) {
            const float a = static_cast<float>(degrees) * 0.0174533f;
            // The sine is subtracted because y grows downward, which makes the angles run
            // anticlockwise on the screen.
            Disc(p, w, h, 16.0f + 10.5f * std::cos(a), 16.0f - 10.5f * std::sin(a), 2.2f, kWhite);
        }
        // The arrowhead covers the arc's start at 60 degrees, near (21.3, 6.9).
        Polygon(p, w, h, {{19.0f, 1.5f}, {28.5f, 8.5f}, {18.0f, 13.5f}}, kWhite);
    });
    // Plain, lit, locked and lit locked.
    texture("PageDot", 16, 16, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 8, 8, 6.5f, Color(0.55f, 0.58f, 0.65f, 1));
    });
    texture("PageDotSelected", 20, 20, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 10, 10, 9, Color(0.95f, 0.55f, 0.10f, 1));
    });
    texture("PageDotLocked", 16, 16, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 8, 8, 6.5f, Color(0.32f, 0.33f, 0.36f, 1));
        Disc(p, w, h, 8, 8, 3.5f, Color(0.13f, 0.14f, 0.17f, 1));
    });
    texture("PageDotSelectedLocked", 20, 20, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 10, 10, 9, Color(0.95f, 0.55f, 0.10f, 1));
        Disc(p, w, h, 10, 10, 5, Color(0.32f, 0.33f, 0.36f, 1));
    });
    // The driving controls: stick, wheel, plain buttons and the race item buttons (released,
    // pressed or disabled, in use, not in use), the NOS glow and its unlimited mark.
    texture("stick_base", 128, 128, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 64, 64, 62, Color(0.85f, 0.88f, 0.95f, 0.9f));
        // The inner disc blends over the rim's disc, so its middle is more solid than 0.75: 0.75 +
        // 0.9 * 0.25 = 0.975.
        Disc(p, w, h, 64, 64, 56, Color(0.12f, 0.14f, 0.2f, 0.75f));
    });
    texture("stick_knob", 64, 64, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 32, 32, 31, Color(0.6f, 0.62f, 0.7f, 1));
        // Set 2 pixels higher than the disc below, which leaves a rim of 2 pixels at the top and 6
        // at the bottom, like a shadow.
        Disc(p, w, h, 32, 30, 27, Color(0.95f, 0.95f, 0.97f, 1));
    });
    texture("steering_wheel", 160, 160, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 80, 80, 78, Color(0.9f, 0.9f, 0.92f, 1));
        Disc(p, w, h, 80, 80, 64, kClear);
        for (int y = 0; y < h; ++y)   // the ring's hole is see-through
            for (int x = 0; x < w; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - 80.0f, dy = static_cast<float>(y) + 0.5f - 80.0f;
                // Written straight into the pixel, since blending a clear colour would leave the
                // ring's disc in place.
                if (dx * dx + dy * dy < 64.0f * 64.0f) At(p, w, x, y) = kClear;
            }
        // The spokes and hub come after the hole, which would otherwise erase them.
        Rect(p, w, 16, 74, 144, 86, Color(0.9f, 0.9f, 0.92f, 1));
        Rect(p, w, 74, 80, 86, 144, Color(0.9f, 0.9f, 0.92f, 1));
        Disc(p, w, h, 80, 80, 18, Color(0.95f, 0.55f, 0.10f, 1));
        Rect(p, w, 72, 2, 88, 16, Color(0.95f, 0.55f, 0.10f, 1));   // top mark
    });
    auto roundButton = [&](std::string name, Color ring, Color fill) {
        // The colours are captured by value because the painter outlives this call.
        texture(std::move(name), 64, 64, [ring, fill](Pixels& p, int w, int h) {
            Fill(p, kClear);
            Disc(p, w, h, 32, 32, 31, ring);
            Disc(p, w, h, 32, 32, 27, fill);
        });
    };
    roundButton("control_button", Color(0.85f, 0.88f, 0.95f, 0.9f), Color(0.15f, 0.17f, 0.24f, 0.7f));
    roundButton("control_button_d", Color(1.0f, 0.75f, 0.35f, 1), Color(0.95f, 0.55f, 0.10f, 0.85f));
    roundButton("item_button", Color(0.85f, 0.88f, 0.95f, 1), Color(0.2f, 0.5f, 0.9f, 0.85f));
    roundButton("item_button_d", Color(0.45f, 0.45f, 0.48f, 0.8f), Color(0.25f, 0.25f, 0.28f, 0.6f));
    roundButton("item_button_inuse", Color(1.0f, 0.95f, 0.6f, 1), Color(0.95f, 0.55f, 0.10f, 1));
    roundButton("item_button_notinuse", Color(0.55f, 0.6f, 0.7f, 0.8f), Color(0.15f, 0.25f, 0.45f, 0.6f));
    texture("nos_infinite", 32, 32, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Disc(p, w, h, 10, 16, 7, kWhite);
        Disc(p, w, h, 10, 16, 4, kClear);
        Disc(p, w, h, 22, 16, 7, kWhite);
        Disc(p, w, h, 22, 16, 4, kClear);
    });
    texture("button_glow", 64, 64, [](Pixels& p, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - 32.0f, dy = static_cast<float>(y) + 0.5f - 32.0f;
                const float r = std::sqrt(dx * dx + dy * dy) / 32.0f;
                // Alpha falls evenly from 0.8 in the middle to 0 at 32 pixels, so 0.4 at 16; the
                // clamp keeps the corners, which lie farther out, at 0.
                At(p, w, x, y) = Color(0.5f, 0.85f, 1.0f, std::clamp(1.0f - r, 0.0f, 1.0f) * 0.8f);
            }
    });
    // The replay rows (textures of their own, so the atlas stays as every screen has it): the
    // picture of a replay without a thumbnail and the favourite's pin, hollow and filled.
    texture("test", 100, 40, [](Pixels& p, int w, int h) {
        Fill(p, Color(0.16f, 0.18f, 0.24f, 1));
        Rect(p, w, 0, 0, w, 5, Color(0.3f, 0.33f, 0.4f, 1));
        Rect(p, w, 0, h - 5, w, h, Color(0.3f, 0.33f, 0.4f, 1));
        // Eight marks, starting at x = 4 and ending with 88 to 93; the test on x + 6 drops one
        // that would not fit whole.
        for (int x = 4; x + 6 <= w; x += 12) {
            Rect(p, w, x, 1, x + 6, 4, Color(0.1f, 0.1f, 0.12f, 1));
            Rect(p, w, x, h - 4, x + 6, h - 1, Color(0.1f, 0.1f, 0.12f, 1));
        }
        Polygon(p, w, h, {{43, 11}, {43, 29}, {59, 20}}, Color(0.55f, 0.58f, 0.65f, 1));
    });
    texture("pin", 32, 32, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Polygon(p, w, h, {{13, 18}, {19, 18}, {16, 31}}, Color(0.8f, 0.82f, 0.86f, 1));
        // Drawn after the point so that it covers the triangle's flat top and the two join.
        Disc(p, w, h, 16, 11, 10, Color(0.8f, 0.82f, 0.86f, 1));
        // The hollow is an opaque dark disc, not a see-through hole.
        Disc(p, w, h, 16, 11, 6, Color(0.2f, 0.23f, 0.3f, 1));
    });
    texture("pinned", 32, 32, [](Pixels& p, int w, int h) {
        Fill(p, kClear);
        Polygon(p, w, h, {{13, 18}, {19, 18}, {16, 31}}, Color(0.85f, 0.6f, 0.1f, 1));
        Disc(p, w, h, 16, 11, 10, Color(1.0f, 0.8f, 0.2f, 1));
        Disc(p, w, h, 13, 8, 3, Color(1.0f, 0.95f, 0.7f, 1));
    });
    return list;
}

} // namespace

const std::vector<PictureSpec>& Pictures() {
    // Built once, on the first call, and kept for the rest of the program, so callers may hold on
    // to the reference.
    static const std::vector<PictureSpec> list = Build();
    return list;
}

} // namespace content::theme
