#include "world/puncherTyrePose.h"

#include "engine/Transform.h"

namespace {
float PoseSafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
} // namespace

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
    for (int n = count_; n > i;) {
        const engine::Transform& t = *levels_[--n];
        const engine::Vector3 s = t.localScale();
        const engine::Vector3 unrotated = engine::Quaternion::Inverse(t.localRotation()) * (p - t.localPosition());
        p = engine::Vector3::Scale(unrotated, engine::Vector3(PoseSafeInverse(s.x), PoseSafeInverse(s.y), PoseSafeInverse(s.z)));
    }
    return p;
}

engine::Quaternion PoseChain::Rotation(int i) const {
    // Parent rotation times local rotation at every level, multiplied from the root down.
    int n = count_;
    engine::Quaternion q = levels_[--n]->localRotation();
    while (n > i) q = q * levels_[--n]->localRotation();
    return q;
}
