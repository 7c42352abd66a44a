/*
 * Computes world poses on demand from local poses and parent links, and keeps the hierarchy
 * consistent as transforms move within it. World setters convert into the parent's space and end
 * in a local setter, which notes the write. Reparenting unlinks first, then links to the new
 * parent or the scene's roots, restores the world pose if asked, and only then runs activation and
 * notifications. Two shared queues collect scale and pose writes until they are taken, with a flag
 * per transform so that it is queued once.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
// A zero scale has no inverse; returning 0 flattens that axis instead of spreading infinities or
// NaN.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
// Hierarchies up to this deep are walked in a loop; deeper ones recurse above it.
constexpr int kChainDepth = 16;

// t and its parents, nearest first, at most kChainDepth of them; the count, and in above the
// first transform left out (null when the root was taken).
int Chain(const Transform* t, const Transform* (&chain)[kChainDepth], const Transform*& above) {
    int n = 0;
    for (; t && n < kChainDepth; t = t->parent()) chain[n++] = t;
    above = t;
    return n;
}
// Never destroyed: transforms may leave it from an engine shut down at exit.
std::vector<Transform*>& ScaleChanges() {
    static auto* q = new std::vector<Transform*>;
    return *q;
}
std::vector<Transform*>& PoseWrites() {
    static auto* q = new std::vector<Transform*>;
    return *q;
}

// The noted transforms of a queue, in the order first noted; `queued` is each one's flag that
// it is in the queue. The queue keeps out's storage for the next notes.
void TakeQueue(std::vector<Transform*>& queue, std::vector<Transform*>& out, bool Transform::*queued) {
    out.clear();
    // Since out was emptied first, the swap leaves the queue empty; otherwise the caller's old
    // entries would come back as new notes.
    out.swap(queue);
    for (Transform* t : out) t->*queued = false;
}
} // namespace

// Watch counts and queue flags start at their defaults: a copy is unwatched even when its source
// is watched, and it is in neither queue.
Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// The queues hold raw pointers, so a transform still noted must take itself out, or the next take
// would hand over a dangling one.
Transform::~Transform() {
    if (scaleQueued_) std::erase(ScaleChanges(), this);
    if (poseQueued_) std::erase(PoseWrites(), this);
}

// Watchers are counted, so calls with true and false must pair up. When the last one leaves, a
// pending note is withdrawn.
void Transform::WatchScale(bool on) {
    scaleWatchers_ += on ? 1 : -1;
    if (scaleWatchers_ == 0 && scaleQueued_) {
        scaleQueued_ = false;
        std::erase(ScaleChanges(), this);
    }
}

void Transform::QueueScaleChange() {
    scaleQueued_ = true;
    ScaleChanges().push_back(this);
}

void Transform::TakeScaleChanges(std::vector<Transform*>& out) {
    TakeQueue(ScaleChanges(), out, &Transform::scaleQueued_);
}

void Transform::QueuePoseWrite() {
    poseQueued_ = true;
    PoseWrites().push_back(this);
}

void Transform::TakePoseWrites(std::vector<Transform*>& out) {
    TakeQueue(PoseWrites(), out, &Transform::poseQueued_);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Parent rotation times local rotation at every level, multiplied from the root down.
    const Transform* chain[kChainDepth];
    const Transform* t = nullptr;
    int n = Chain(this, chain, t);
    // If the chain was cut at kChainDepth, the recursion supplies everything above it; otherwise
    // the last entry is the root, and --n uses it up so the loop does not multiply it twice. With
    // 20 levels the loop handles the nearest 16 and the recursion the top 4.
    Quaternion q = t ? t->rotation() : chain[--n]->localRotation_;
    while (n > 0) q = q * chain[--n]->localRotation_;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Multiplies local scales axis by axis and ignores rotations, so for a rotated child under an
// unevenly scaled parent it does not describe the real, skewed shape.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Transform* chain[kChainDepth];
    const Transform* t = nullptr;
    int n = Chain(this, chain, t);
    Vector3 s = t ? t->lossyScale() : chain[--n]->localScale_;
    while (n > 0) s = Vector3::Scale(s, chain[--n]->localScale_);
    return s;
}

// Applies scale, then rotation, then offset, at each level up to the root. With scale 2, no
// rotation and offset (1,0,0), the point (3,0,0) becomes (7,0,0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undone from the root down: each level takes the point from its parent's space.
    const Transform* chain[kChainDepth];
    const Transform* t = nullptr;
    int n = Chain(this, chain, t);
    // Levels above the cut go first, because the chain's last entry expects a point in its
    // parent's space.
    if (t) p = t->InverseTransformPoint(p);
    while (n > 0) {
        const Transform& level = *chain[--n];
        const Vector3 unrotated = Quaternion::Inverse(level.localRotation_) * (p - level.localPosition_);
        p = Vector3::Scale(unrotated, Vector3(SafeInverse(level.localScale_.x), SafeInverse(level.localScale_.y),
                                              SafeInverse(level.localScale_.z)));
    }
    return p;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * inParent;
    return Vector3::Scale(unrotated, Vector3(SafeInverse(localScale_.x), SafeInverse(localScale_.y), SafeInverse(localScale_.z)));
}

// In Self space t is turned by the world rotation but not scaled, so a scaled transform still
// moves by the length of t.
void Transform::Translate(Vector3 t, Space relativeTo) {
    if (relativeTo == Space::World) SetPosition(position() + t);
    else SetPosition(position() + TransformDirection(t));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - position();
    if (dir.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Logger::LogError("Transform child out of bounds", this);
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

namespace {
// Matches one path part per level, depth first. If a child fits the head but the rest is not below
// it, the search goes on with its siblings, so with two children named "a" the path "a/b" may be
// found under the second.
Transform* FindPath(const Transform& from, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : from.children()) {
        if (std::string_view(c->gameObject()->name()) != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* found = FindPath(*c, path.substr(slash + 1))) return found;
    }
    return nullptr;
}
} // namespace

Transform* Transform::Find(const std::string& path) const { return FindPath(*this, path); }

// A transform counts as a child of itself, which SetParent relies on to refuse it as its own
// parent; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto* s = World::Get().FindScene(gameObject()->scene().handle);
        if (!s) return 0;
        auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
        return it == s->roots.end() ? 0 : static_cast<int>(it - s->roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so index counts among the other siblings. For the last of three,
    // SetAsLastSibling passes 3, which becomes 2, the end of the shortened list.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    for (auto* b : parent_->gameObject()->GetComponents<Behaviour>()) b->OnTransformChildrenChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop has to run over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

// Links directly, without the scene change, activation and callbacks of SetParent. The parent must
// not be null, and a transform that already has one would stay in the old parent's list.
void Transform::AttachForCopy(Transform* parent) {
    parent_ = parent;
    NotePoseWrite();
    parent->children_.push_back(this);
    InvalidateHierarchyState();
}

void Transform::Unlink() {
    World& w = World::Get();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
        InvalidateHierarchyState();
    } else {
        w.RemoveRoot(gameObject());
    }
    NotePoseWrite();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Logger::LogError("Cannot make a transform a child of itself or of its own children", this);
        return;
    }
    GameObject* g = gameObject();
    // The world pose has to be read while the old parent is still linked, as Unlink changes what
    // these calls return.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasLive = g->IsLive();
    const bool wasActive = wasLive && g->activeInHierarchy();
    Transform* oldParent = parent_;

    Unlink();
    World& w = World::Get();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        InvalidateHierarchyState();
        Lifecycle::SetScene(g, newParent->gameObject()->scene().handle);
    } else {
        int handle = g->scene().handle;
        // A transform whose scene is not found or is marked templates becomes a root of the
        // creation scene instead.
        if (auto* s = w.FindScene(handle); !s || s->templates) handle = w.CreationScene();
        Lifecycle::SetScene(g, handle);
        w.AddRoot(g);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides the parent's scale out of the world scale: 6 under a parent scaled by 2 gives a
        // local 3, and a parent axis of 0 gives 0.
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        SetLocalScale(Vector3(worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                              worldScale.z * SafeInverse(parentScale.z)));
    }
    hasChanged = true;

    // Activation runs only when the state flipped, and only after links, scene and pose are
    // settled, so code it calls meets the final hierarchy.
    const bool isActive = g->IsLive() && g->activeInHierarchy();
    if (isActive && !wasActive) Lifecycle::Activate(g);
    else if (!isActive && wasActive) Lifecycle::Deactivate(g);

    NotifyParentChanged();
    if (oldParent)
        for (auto* b : oldParent->gameObject()->GetComponents<Behaviour>()) b->OnTransformChildrenChanged();
    if (parent_)
        for (auto* b : parent_->gameObject()->GetComponents<Behaviour>()) b->OnTransformChildrenChanged();
}

void Transform::NotifyParentChanged() {
    for (auto* b : gameObject()->GetComponentsInChildren<Behaviour>(true)) b->OnTransformParentChanged();
}

} // namespace engine
