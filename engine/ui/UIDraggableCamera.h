#pragma once
// A draggable view camera (on an object with a Camera): drags move the camera over the
// widgets under rootForBounds, with momentum; the view is held within those widgets'
// bounds (while restrictWithinBounds), springing back after a release.
#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/ui/IgnoreTimeScale.h"

namespace engine {

class Camera;

class UIDraggableCamera : public IgnoreTimeScale {
public:
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    UIDraggableCamera() = default;
    UIDraggableCamera(const UIDraggableCamera& o)
        : IgnoreTimeScale(o), rootForBounds(o.rootForBounds), scale(o.scale), scrollWheelFactor(o.scrollWheelFactor),
          dragEffect(o.dragEffect), momentumAmount(o.momentumAmount), restrictWithinBounds(o.restrictWithinBounds) {}

    Ref<Transform> rootForBounds;
    Vector2 scale{1.0f, 1.0f};
    float scrollWheelFactor = 0.0f;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    float momentumAmount = 35.0f;
    bool restrictWithinBounds = true;

    Vector2 currentMomentum() const { return {momentum_.x, momentum_.y}; }
    void SetCurrentMomentum(Vector2 m) { momentum_ = Vector3(m.x, m.y, 0.0f); }
    Camera* camera() const;
    // The widgets' bounds in world space (refreshed by UpdateBounds and at each press).
    const Bounds& bounds() const { return bounds_; }
    void UpdateBounds();
    // How far the camera must move to show only content.
    Vector3 CalculateConstrainOffset() const;
    // Holds the view within the bounds (at once, or by spring); true when it had to.
    bool ConstrainToBounds(bool immediate);

    void Press(bool pressed);
    // delta in screen pixels. True when the view had to be held at its bounds.
    bool Drag(Vector2 delta);
    void Scroll(float delta);
    bool pressed() const { return pressed_; }

protected:
    void OnStart() override { UpdateBounds(); }
    void OnLateFrame() override;

private:
    bool pressed_ = false;
    Vector3 momentum_;
    float scroll_ = 0.0f;
    Bounds bounds_;
};

// Forwards the presses, drags and scrolls it gets to a draggable camera.
class UIDragCamera : public Behaviour {
public:
    UIDragCamera();
    UIDragCamera(const UIDragCamera& o) = default;
    Ref<UIDraggableCamera> draggableCamera;
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnScroll(float delta);
};

} // namespace engine
