#pragma once
// Position, rotation and scale of a game object, relative to its parent; the hierarchy.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);   // copies the local pose, not the hierarchy
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        hasChanged = true;
        NotePoseWrite();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        hasChanged = true;
        NotePoseWrite();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        hasChanged = true;
        if (scaleWatchers_ != 0 && !scaleQueued_) QueueScaleChange();
        NotePoseWrite();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f, Vector3::up())); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name or "a/b/c" path, inactive children included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    bool hasChanged = false;

    void AttachForCopy(Transform* parent);

    // Watched transforms note each setting of their local scale, once until taken; the UI
    // toolkit watches its widgets' transforms so it need not read them every frame.
    void WatchScale(bool on);
    // The watched transforms whose scale was set since the last call, in the order first set.
    static void TakeScaleChanges(std::vector<Transform*>& out);

    // Pose-watched transforms (for good, once marked) note each setting of their local pose or
    // scale and each change of parent, once until taken: physics reads the chains of its static
    // colliders only when one of their transforms was noted.
    void WatchPose() { poseWatched_ = true; }
    static void TakePoseWrites(std::vector<Transform*>& out);

private:
    friend class World;
    friend class Lifecycle;
    friend class GameObject;
    void Unlink();
    void NotifyParentChanged();
    void QueueScaleChange();
    void NotePoseWrite() {
        if (poseWatched_ && !poseQueued_) QueuePoseWrite();
    }
    void QueuePoseWrite();

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    int scaleWatchers_ = 0;
    bool scaleQueued_ = false;
    bool poseWatched_ = false;
    bool poseQueued_ = false;
};

} // namespace engine
