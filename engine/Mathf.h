/*
 * Offers stateless scalar helpers as static members, with float and int overloads where both are
 * useful. Many build on a few others: the whole-number conversions go through ToInt, the angle
 * functions rest on Repeat to find the short way round, and the clamped blends use Clamp01. Only
 * the spring functions change an argument, the velocity that the caller must keep and pass back at
 * each step.
 */
#pragma once
// Scalar math in single precision. Angles in degrees unless a name says otherwise.
// Rounding to whole numbers is half to even (RoundToInt(2.5f) == 2).
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float, far below the machine epsilon of std::numeric_limits, so it is
    // no use as a general rounding tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    // Change of base: Log(8, 2) is 3.
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Nearest whole number, halves to the even neighbour.
    static float Round(float f) {
        float lower = std::floor(f);
        float diff = f - lower;   // exact for every float
        if (diff > 0.5f) return lower + 1.0f;
        if (diff < 0.5f) return lower;
        // Reached on an exact half: 2.5 has the even floor 2 and stays there, 3.5 goes from 3 to
        // 4, and -2.5 goes from -3 to -2.
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }

    // Whole float to int; NaN and values out of range give INT_MIN, as the hardware conversion does.
    static int ToInt(float whole) {
        // Written as a negated test so that NaN, which fails every comparison, lands here too. The
        // upper bound is exclusive because 2147483648 is one more than the largest int.
        if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) return std::numeric_limits<int>::min();
        return static_cast<int>(whole);
    }

    // Expects min <= max. NaN fails both tests and is returned unchanged.
    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of a division by zero. The ends may run downwards: from 20 to 10,
    // the value 15 gives 0.5.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // t wrapped into [0, length].
    static float Repeat(float t, float length) {
        // floor, unlike truncation, wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330.
        // The clamp catches rounding that would land just outside the range.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Folds a wrap of twice the length: PingPong(5, 3) keeps 5 within 6, then gives 3 - |5 - 3| =
    // 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it is 340, which the next step
        // turns into -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // Blends along the short way and does not wrap the result: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return a + delta * Clamp01(t);
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning target itself ends the movement exactly on it, with no overshoot or rounding
        // residue. A negative maxDelta moves away from the target.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Within reach it returns target as given. Otherwise it steps towards the equivalent angle
    // nearest to current, so 350 to 10 with a step of 5 gives 355.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Eases in and out with 3t² - 2t³: t = 0.25 becomes 0.15625.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target; currentVelocity carries state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime) {
        // Replaces target by the equivalent angle nearest to current, so the spring takes the
        // short way: 350 towards 10 aims at 370.
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
    }

    // Equal within a relative tolerance of 1e-6 (with a tiny absolute floor).
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value, about 0.001 at 1000. The floor lets two zeros
        // compare equal despite the strict test.
        return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // A power of two has a single bit set, which value - 1 clears: 8 & 7 is 0, but 6 & 5 is 4.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // The smallest power of two not below value; 0 when value is not positive or exceeds 2^30.
    static int NextPowerOfTwo(int value);
    // The nearer power of two; 0 when value is not positive, and 2^30 for anything from there up.
    static int ClosestPowerOfTwo(int value);

    // Improved Perlin noise sampled on a plane; roughly in [0, 1].
    static float PerlinNoise(float x, float y);
};

} // namespace engine
