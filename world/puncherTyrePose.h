#pragma once
// A transform and its parents read once, for world poses worked out with the very operations
// Transform's own getters and setters use (the same bits) without walking the chain per call.
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine { class Transform; }

class PoseChain {
public:
    static constexpr int kDepth = 16;

    // False when t is null or its chain is deeper than kDepth (use Transform's own calls then).
    bool Collect(const engine::Transform* t);
    int count() const { return count_; }
    const engine::Transform* level(int i) const { return levels_[i]; }

    // What level(i)->TransformPoint(p) gives.
    engine::Vector3 TransformPoint(int i, engine::Vector3 p) const;
    // What level(i)->position() gives.
    engine::Vector3 Position(int i) const;
    // What level(i)->InverseTransformPoint(p) gives.
    engine::Vector3 InverseTransformPoint(int i, engine::Vector3 p) const;
    // One level of that: the point from level i's parent's space into level i's.
    engine::Vector3 InverseLevel(int i, engine::Vector3 p) const;
    // What level(i)->rotation() gives.
    engine::Quaternion Rotation(int i) const;

    // Quaternion::Inverse, the same arithmetic.
    static engine::Quaternion Inverse(engine::Quaternion q);
    // True when level i sits at its parent's origin, unrotated and unscaled.
    bool IsIdentity(int i) const;
    // True when an identity level's InverseLevel gives p back, bit for bit.
    static bool PassesIdentity(engine::Vector3 p);
    // True when q times an identity level's rotation is q, bit for bit.
    static bool PassesIdentity(engine::Quaternion q);

private:
    const engine::Transform* levels_[kDepth];   // nearest first; the first count_ are set
    int count_ = 0;
};
