/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, with implicit
 * conversions both ways. Float arithmetic is not clamped, so values may leave 0..1; the conversion
 * to bytes brings them back into range. Operators and blends treat alpha like the other channels.
 */
#pragma once
// Colours: Color holds float r, g, b, a (usually 0..1); Color32 holds bytes.
#include <cstdint>

#include "engine/Vector4.h"

namespace engine {

// Declared early because Color has a constructor taking it; that constructor is defined below,
// once Color32 is complete.
struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // The default is transparent black, alpha included.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Leaving out alpha means opaque, unlike the default constructor.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    Color(Color32 c);   // implicit, each byte / 255
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Not pure (1, 1, 0): green is 235/255 and blue 4/255.
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // There is no range check: any index other than 0, 1 or 2 reaches alpha.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // The weights sum to 1, so a grey keeps its own value; alpha plays no part.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // A t outside 0..1 extrapolates: 0.2 to 0.6 at 1.5 gives 0.8.
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // Hue, saturation and value each in 0..1.
    static void RGBToHSV(Color rgb, float& H, float& S, float& V);
    // Alpha is 1; without hdr the channels are clamped to 0..1.
    static Color HSVToRGB(float H, float S, float V, bool hdr = true);
};

// Alpha is added too, so the sum of two opaque colours has alpha 2 until it is clamped.
inline Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
inline Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scales alpha as well: white times 0.5 is half-transparent grey, so restore a if only brightness
// should change.
inline Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
inline Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
inline Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
// Approximate, as for Vector4.
inline bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
inline bool operator!=(Color x, Color y) { return !(x == y); }

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // implicit: each channel clamped to 0..1, times 255, rounded to nearest (halves to even)
    Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    // 0.5 becomes 127.5 and rounds to the even 128; anything above 1 gives 255. Writing the first
    // test as a negation also catches NaN, which would otherwise reach the integer cast.
    static std::uint8_t ToByte(float f) {
        if (!(f > 0.0f)) return 0;   // also NaN
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f));
    }
    // Channel-wise a + (b - a) * t with t clamped, truncated to a byte.
    static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Here t is not clamped, and a result beyond a byte wraps instead of saturating.
    static Color32 LerpUnclamped(Color32 x, Color32 y, float t);
};

// Exact, unlike the comparison for Color. Comparing a Color with a Color32 directly is ambiguous
// because each converts to the other, so convert one side first.
inline bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator!=(Color32 x, Color32 y) { return !(x == y); }

// Dividing by 255 mirrors ToByte, so a byte survives the round trip: 128 becomes about 0.502 and
// then 128 again.
inline Color::Color(Color32 c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

} // namespace engine
