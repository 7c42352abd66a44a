/*
 * Converts between RGB and hue, saturation and value, and blends byte colours. Both hue
 * conversions divide the colour circle into six sectors, scaled so that a full turn is 1.
 */
#include "engine/Color.h"

namespace engine {

void Color::RGBToHSV(Color rgb, float& H, float& S, float& V) {
    // The dominant channel picks the hue sector: red 0, green 2, blue 4 (in sixths).
    float offset, dominant, one, two;
    if (rgb.b > rgb.g && rgb.b > rgb.r) {
        offset = 4.0f; dominant = rgb.b; one = rgb.r; two = rgb.g;
    } else if (rgb.g > rgb.r) {
        offset = 2.0f; dominant = rgb.g; one = rgb.b; two = rgb.r;
    } else {
        offset = 0.0f; dominant = rgb.r; one = rgb.g; two = rgb.b;
    }
    V = dominant;
    // Black has no hue or saturation, and dividing by V would fail.
    if (V == 0.0f) {
        S = 0.0f;
        H = 0.0f;
        return;
    }
    const float smallest = Mathf::Min(one, two);
    const float spread = V - smallest;
    if (spread != 0.0f) {
        S = spread / V;
        // The other two channels shift the hue within its sector. For (1, 0.5, 0) this is 0 + 0.5
        // / 1, which becomes 0.083 after the division by 6.
        H = offset + (one - two) / spread;
    } else {
        S = 0.0f;
        H = offset + (one - two);
    }
    H /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (H < 0.0f) H += 1.0f;
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
    Color out = white();
    if (S == 0.0f) {
        out.r = out.g = out.b = V;
    } else if (V == 0.0f) {
        out.r = out.g = out.b = 0.0f;
    } else {
        const float h6 = H * 6.0f;
        const float sector = std::floor(h6);
        // The position within the sector; q falls and t rises along it. H 0.25 with S and V at 1
        // gives sector 1 and f 0.5, hence (0.5, 1, 0).
        const float f = h6 - sector;
        const float p = V * (1.0f - S);
        const float q = V * (1.0f - S * f);
        const float t = V * (1.0f - S * (1.0f - f));
        switch (Mathf::ToInt(sector)) {
            // Sectors -1 and 6 repeat 5 and 0, so a hue just below 0 or exactly 1 still gives a
            // colour; hues further out give black.
            case -1: out = {V, p, q}; break;
            case 0: out = {V, t, p}; break;
            case 1: out = {q, V, p}; break;
            case 2: out = {p, V, t}; break;
            case 3: out = {p, q, V}; break;
            case 4: out = {t, p, V}; break;
            case 5: out = {V, p, q}; break;
            case 6: out = {V, t, p}; break;
            default: out = {0.0f, 0.0f, 0.0f}; break;
        }
        if (!hdr) {
            out.r = Mathf::Clamp01(out.r);
            out.g = Mathf::Clamp01(out.g);
            out.b = Mathf::Clamp01(out.b);
        }
    }
    return out;
}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    auto mix = [t](std::uint8_t from, std::uint8_t to) {
        // The difference is taken as int, so blending downwards works: 200 to 100 at 0.25 gives
        // 175. With t beyond 1, 200 to 250 at 1.5 reaches 275, which wraps to 19.
        const float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
        const int whole = Mathf::ToInt(std::trunc(v));
        return static_cast<std::uint8_t>(whole);   // wraps like a byte cast
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

} // namespace engine
