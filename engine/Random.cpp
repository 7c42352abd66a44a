/*
 * Turns one 32-bit generator into floats, integers, directions, rotations and colours. All of them
 * draw through NextUInt, so an override that scripts it scripts every result. The order and number
 * of draws in each method fix what a seed produces. Stream picks the stream that the static Random
 * calls use.
 */
#include "engine/Random.h"

#include <random>

namespace engine {

void RandomStream::InitState(int seed) {
    constexpr std::uint32_t kMul = 1812433253u;
    state_.s0 = static_cast<std::uint32_t>(seed);
    // The added 1 keeps the state from being all zero, where the generator would return 0 forever:
    // seed 0 gives s0 = 0 and s1 = 1.
    state_.s1 = state_.s0 * kMul + 1u;
    state_.s2 = state_.s1 * kMul + 1u;
    state_.s3 = state_.s2 * kMul + 1u;
}

std::uint32_t RandomStream::NextUInt() {
    // Mixes the oldest word before the shift below overwrites it.
    const std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomStream::value() {
    // Keeps 23 bits, which a float holds exactly; the largest, 8388607, scales to 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f);
}

float RandomStream::Range(float min, float max) {
    const float t = value();
    return t * max + (1.0f - t) * min;   // exact at both ends
}

int RandomStream::Range(int min, int max) {
    // Takes no draw, and keeps a zero span out of the modulo below.
    if (min == max) return min;
    const std::uint32_t r = NextUInt();
    if (min < max) {
        // Widened to 64 bits because max - min can overflow an int. Range(3, 7) has span 4, so r =
        // 10 gives 5.
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(min) - r % span);
}

Vector3 RandomStream::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomStream::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: 0.125
    // gives radius 0.5.
    return direction * std::cbrt(value());
}

Vector2 RandomStream::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion RandomStream::rotation() {
    // Uniform over rotations from three uniform numbers.
    const float u1 = value();
    const float a = 2.0f * Mathf::PI * value();
    const float b = 2.0f * Mathf::PI * value();
    const float s1 = std::sqrt(1.0f - u1), s2 = std::sqrt(u1);
    return Quaternion::Normalize({s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)});
}

Color RandomStream::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                             float valueMax, float alphaMin, float alphaMax) {
    // Each channel takes a draw even when its limits are equal.
    const float h = Mathf::Lerp(hueMin, hueMax, value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, value());
    const float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

namespace {

RandomStream*& Injected() {
    static RandomStream* injected = nullptr;
    return injected;
}

RandomStream& BuiltIn() {
    static RandomStream stream(static_cast<int>(std::random_device{}()));
    return stream;
}

} // namespace

RandomStream& Random::Stream() {
    // Read on every call, so a swap takes effect at once; the injected stream must outlive its use
    // here.
    RandomStream* injected = Injected();
    return injected ? *injected : BuiltIn();
}

void Random::SetStream(RandomStream* stream) { Injected() = stream; }

} // namespace engine
