#pragma once
// A transform and its parents read once, for world poses worked out with the very operations
// Transform's own getters and setters use (the same bits) without walking the chain per call.
// Inline: the tyres and the sparks run it for every wheel and car every frame.
#include <bit>
#include <cstdint>

#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace posechain {
inline std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
constexpr std::uint32_t kOne = 0x3f800000u, kMagnitude = 0x7fffffffu, kExponent = 0x7f800000u, kMinusZero = 0x80000000u;
inline bool Finite(float v) { return (Bits(v) & kExponent) != kExponent; }
inline bool FiniteNonZero(float v) { return Finite(v) && (Bits(v) & kMagnitude) != 0; }
inline bool FiniteNotMinusZero(float v) { return Finite(v) && Bits(v) != kMinusZero; }
inline float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
inline bool ScaleOne(engine::Vector3 s) { return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f; }
} // namespace posechain

class PoseChain {
public:
    static constexpr int kDepth = 16;

    // False when t is null or its chain is deeper than kDepth (use Transform's own calls then).
    bool Collect(const engine::Transform* t) {
        count_ = 0;
        for (; t; t = t->parent()) {
            if (count_ == kDepth) return false;
            levels_[count_++] = t;
        }
        return count_ > 0;
    }
    int count() const { return count_; }
    const engine::Transform* level(int i) const { return levels_[i]; }

    // What level(i)->TransformPoint(p) gives.
    engine::Vector3 TransformPoint(int i, engine::Vector3 p) const {
        for (; i < count_; ++i) {
            const engine::Transform& t = *levels_[i];
            p = t.localPosition() + t.localRotation() * engine::Vector3::Scale(t.localScale(), p);
        }
        return p;
    }
    // What level(i)->position() gives.
    engine::Vector3 Position(int i) const { return TransformPoint(i + 1, levels_[i]->localPosition()); }
    // What level(i)->InverseTransformPoint(p) gives: undone from the root down, each level
    // taking the point from its parent's space.
    engine::Vector3 InverseTransformPoint(int i, engine::Vector3 p) const {
        for (int n = count_; n > i;) p = InverseLevel(--n, p);
        return p;
    }
    // One level of that: the point from level i's parent's space into level i's.
    engine::Vector3 InverseLevel(int i, engine::Vector3 p) const {
        using namespace posechain;
        const engine::Transform& t = *levels_[i];
        const engine::Vector3 s = t.localScale();
        const engine::Vector3 unrotated = Inverse(t.localRotation()) * (p - t.localPosition());
        // Times one is the same number: a unit scale is left out.
        if (ScaleOne(s)) return unrotated;
        return engine::Vector3::Scale(unrotated, engine::Vector3(SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)));
    }
    // What level(i)->rotation() gives: parent rotation times local rotation at every level,
    // multiplied from the root down.
    engine::Quaternion Rotation(int i) const {
        int n = count_;
        engine::Quaternion q = levels_[--n]->localRotation();
        while (n > i) q = q * levels_[--n]->localRotation();
        return q;
    }

    // Quaternion::Inverse, the same arithmetic.
    static engine::Quaternion Inverse(engine::Quaternion q) {
        const float n = engine::Quaternion::Dot(q, q);
        if (n == 0.0f) return {-q.x, -q.y, -q.z, q.w};
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // True when level i sits at its parent's origin, unrotated and unscaled (zeros of either
    // sign), read as bit patterns.
    bool IsIdentity(int i) const {
        using namespace posechain;
        const engine::Transform& t = *levels_[i];
        const engine::Quaternion q = t.localRotation();
        const engine::Vector3 p = t.localPosition();
        const engine::Vector3 s = t.localScale();
        const std::uint32_t zeros = Bits(q.x) | Bits(q.y) | Bits(q.z) | Bits(p.x) | Bits(p.y) | Bits(p.z);
        return (zeros & kMagnitude) == 0 && Bits(q.w) == kOne && Bits(s.x) == kOne && Bits(s.y) == kOne && Bits(s.z) == kOne;
    }
    // True when an identity level's InverseLevel gives p back, bit for bit: the level subtracts
    // a zero, adds products of zeros (zeros) to each component and multiplies by one, so finite
    // components other than -0 come back (a -0 may turn into +0; an infinity or a NaN may spread).
    static bool PassesIdentity(engine::Vector3 p) {
        using namespace posechain;
        return FiniteNotMinusZero(p.x) && FiniteNotMinusZero(p.y) && FiniteNotMinusZero(p.z);
    }
    // True when q times an identity level's rotation is q, bit for bit: each product with a zero
    // is a zero, and adding a zero to a finite non-zero number leaves it.
    static bool PassesIdentity(engine::Quaternion q) {
        using namespace posechain;
        return FiniteNonZero(q.x) && FiniteNonZero(q.y) && FiniteNonZero(q.z) && FiniteNonZero(q.w);
    }

private:
    const engine::Transform* levels_[kDepth];   // nearest first; the first count_ are set
    int count_ = 0;
};
