#include "world/puncherTyrePose.h"

#include <bit>
#include <cstdint>

#include "engine/Transform.h"

namespace {
float PoseSafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

std::uint32_t PoseBits(float v) { return std::bit_cast<std::uint32_t>(v); }
constexpr std::uint32_t kPoseOne = 0x3f800000u, kPoseMagnitude = 0x7fffffffu, kPoseExponent = 0x7f800000u;

bool PoseScaleOne(engine::Vector3 s) { return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f; }

// A level at the origin, unrotated and unscaled (zeros of either sign), read as bit patterns.
bool PoseIdentity(const engine::Transform& t) {
    const engine::Quaternion q = t.localRotation();
    const engine::Vector3 p = t.localPosition();
    const engine::Vector3 s = t.localScale();
    const std::uint32_t zeros = PoseBits(q.x) | PoseBits(q.y) | PoseBits(q.z) | PoseBits(p.x) | PoseBits(p.y) | PoseBits(p.z);
    return (zeros & kPoseMagnitude) == 0 && PoseBits(q.w) == kPoseOne && PoseBits(s.x) == kPoseOne && PoseBits(s.y) == kPoseOne &&
           PoseBits(s.z) == kPoseOne;
}

// Quaternion::Inverse's own arithmetic, inline.
engine::Quaternion PoseInverse(engine::Quaternion q) {
    const float n = engine::Quaternion::Dot(q, q);
    if (n == 0.0f) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

bool PoseFinite(std::uint32_t bits) { return (bits & kPoseExponent) != kPoseExponent; }
bool PoseFiniteNonZero(float v) { return PoseFinite(PoseBits(v)) && (PoseBits(v) & kPoseMagnitude) != 0; }
bool PoseFiniteNotMinusZero(float v) { return PoseFinite(PoseBits(v)) && PoseBits(v) != 0x80000000u; }
} // namespace

// Through an identity level a point's components come back bit for bit when finite and not -0:
// the level subtracts a zero, adds products of zeros (zeros) to each component and multiplies by
// one; only a -0 may turn into +0, and an infinity or a NaN may spread.
bool PoseChain::PassesIdentity(engine::Vector3 p) {
    return PoseFiniteNotMinusZero(p.x) && PoseFiniteNotMinusZero(p.y) && PoseFiniteNotMinusZero(p.z);
}

// Multiplied on the right by an identity rotation, a rotation comes back bit for bit when every
// component is finite and non-zero: each product with a zero is a zero, and adding a zero to a
// non-zero number leaves it. Zeros, infinities and NaNs take the full arithmetic (it may flip a
// zero's sign or make a NaN).
bool PoseChain::PassesIdentity(engine::Quaternion q) {
    return PoseFiniteNonZero(q.x) && PoseFiniteNonZero(q.y) && PoseFiniteNonZero(q.z) && PoseFiniteNonZero(q.w);
}

bool PoseChain::IsIdentity(int i) const { return PoseIdentity(*levels_[i]); }

engine::Quaternion PoseChain::Inverse(engine::Quaternion q) { return PoseInverse(q); }

bool PoseChain::Collect(const engine::Transform* t) {
    count_ = 0;
    for (; t; t = t->parent()) {
        if (count_ == kDepth) return false;
        levels_[count_++] = t;
    }
    return count_ > 0;
}

engine::Vector3 PoseChain::TransformPoint(int i, engine::Vector3 p) const {
    for (; i < count_; ++i) {
        const engine::Transform& t = *levels_[i];
        p = t.localPosition() + t.localRotation() * engine::Vector3::Scale(t.localScale(), p);
    }
    return p;
}

engine::Vector3 PoseChain::Position(int i) const {
    return TransformPoint(i + 1, levels_[i]->localPosition());
}

engine::Vector3 PoseChain::InverseTransformPoint(int i, engine::Vector3 p) const {
    // Undone from the root down: each level takes the point from its parent's space.
    for (int n = count_; n > i;) p = InverseLevel(--n, p);
    return p;
}

engine::Vector3 PoseChain::InverseLevel(int i, engine::Vector3 p) const {
    const engine::Transform& t = *levels_[i];
    const engine::Vector3 s = t.localScale();
    const engine::Vector3 unrotated = PoseInverse(t.localRotation()) * (p - t.localPosition());
    // Times one is the same number: a unit scale is left out.
    if (PoseScaleOne(s)) return unrotated;
    return engine::Vector3::Scale(unrotated, engine::Vector3(PoseSafeInverse(s.x), PoseSafeInverse(s.y), PoseSafeInverse(s.z)));
}

engine::Quaternion PoseChain::Rotation(int i) const {
    // Parent rotation times local rotation at every level, multiplied from the root down.
    int n = count_;
    engine::Quaternion q = levels_[--n]->localRotation();
    while (n > i) q = q * levels_[--n]->localRotation();
    return q;
}
