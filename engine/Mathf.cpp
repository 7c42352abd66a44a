/*
 * Implements the longer scalar functions: a damped spring step, power-of-two rounding and
 * two-dimensional gradient noise. The functions keep no state between calls; the spring's velocity
 * lives with the caller. The noise hashes lattice cells through a fixed table, so equal inputs
 * give equal results.
 */
#include "engine/Mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, and so its speed: maxSpeed 10 and smoothTime 0.5 allow
    // at most 5. An infinite maxSpeed switches the limit off.
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Moves the working target to match the limited distance; goal keeps the real one for the
    // overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the goal.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        currentVelocity = (output - goal) / deltaTime;
    }
    return output;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 0;   // no larger power of two fits an int
    // Subtracting 1 lets exact powers map to themselves. The shifts then fill every bit below the
    // highest: 20 gives 19, filled to 31, plus 1 is 32; 16 gives 15 and returns to 16.
    auto v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

// Compares the powers on both sides, and a tie goes up: 20 gives 16, 24 gives 32.
int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    return (value - previous < next - value) ? previous : next;
}

namespace {

// Ken Perlin's reference permutation.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) { return kPermutation[i & 255]; }

// Eases from 0 to 1 with flat ends, so neighbouring cells join without a crease; 0.5 stays 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The low three bits of the hash pick one of eight directions; the result is its dot product with
// the offset.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

} // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Wrap the lattice cell so huge coordinates stay defined.
    const int xi = static_cast<int>(std::fmod(fx, 256.0f)) & 255;
    // fmod keeps the sign, and the mask lifts negatives into range: -3 becomes 253.
    const int yi = static_cast<int>(std::fmod(fy, 256.0f)) & 255;
    x -= fx;
    y -= fy;
    const float u = Fade(x);
    const float v = Fade(y);
    const int a = Perm(xi) + yi;
    const int b = Perm(xi + 1) + yi;
    const float n = LerpUnclamped(LerpUnclamped(Grad(Perm(a), x, y), Grad(Perm(b), x - 1.0f, y), u),
                                  LerpUnclamped(Grad(Perm(a + 1), x, y - 1.0f), Grad(Perm(b + 1), x - 1.0f, y - 1.0f), u),
                                  v);
    // Shifts noise around 0 to around 0.5; whole-number coordinates give exactly 0.5.
    return Clamp01((n + 1.0f) * 0.5f);
}

} // namespace engine
