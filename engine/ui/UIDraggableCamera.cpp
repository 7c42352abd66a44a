/*
 * Turns pointer input into movement of the transform that carries the camera. UIDragCamera passes
 * its messages on to Press, Drag and Scroll. Drag moves the transform at once and builds up
 * momentum, while Scroll only stores an amount that OnLateFrame later adds to the momentum.
 * OnLateFrame does the coasting and stands aside while a press is held. The bounds are a cached
 * copy, so constraining works with the widgets as they were at the last UpdateBounds.
 */
#include "engine/ui/UIDraggableCamera.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIRoot.h"

namespace engine {

Camera* UIDraggableCamera::camera() const { return GetComponent<Camera>(); }

void UIDraggableCamera::UpdateBounds() {
    if (rootForBounds) bounds_ = UIMath::CalculateAbsoluteWidgetBounds(rootForBounds.get());
}

Vector3 UIDraggableCamera::CalculateConstrainOffset() const {
    Camera* cam = camera();
    if (!rootForBounds || !cam) return Vector3::zero();
    Rect r = cam->pixelRect();
    // The view corners are taken at the depth of the bounds' centre, so the rectangle compared
    // with the content is what the camera sees at that distance.
    float depth = cam->WorldToScreenPoint(bounds_.center).z;
    Vector3 bl = cam->ScreenToWorldPoint(Vector3(r.x, r.y, depth));
    Vector3 tr = cam->ScreenToWorldPoint(Vector3(r.xMax(), r.yMax(), depth));
    Vector2 o = UIMath::ConstrainRect(Vector2(bounds_.min().x, bounds_.min().y), Vector2(bounds_.max().x, bounds_.max().y),
                                      Vector2(bl.x, bl.y), Vector2(tr.x, tr.y));
    return {o.x, o.y, 0.0f};
}

bool UIDraggableCamera::ConstrainToBounds(bool immediate) {
    if (!rootForBounds) return false;
    Vector3 offset = CalculateConstrainOffset();
    if (offset.sqrMagnitude() <= 0.0f) return false;
    // The content would move by offset; the camera moves the other way.
    Vector3 target = transform()->position() - offset;
    if (immediate) {
        transform()->SetPosition(target);
        // A spring still running would pull the camera away from the position just set.
        if (auto* sp = GetComponent<SpringPosition>()) sp->SetEnabled(false);
        momentum_ = Vector3::zero();
    } else {
        auto* sp = SpringPosition::Begin(gameObject(), target, 13.0f);
        // The target was computed from the world position, so the spring has to work in world
        // space too.
        sp->worldSpace = true;
        sp->ignoreTimeScale = true;
    }
    return true;
}

void UIDraggableCamera::Press(bool pressed) {
    if (!enabled() || !gameObject()->activeInHierarchy() || !rootForBounds) return;
    pressed_ = pressed;
    if (pressed) {
        UpdateBounds();
        momentum_ = Vector3::zero();
        scroll_ = 0.0f;
        if (auto* sp = GetComponent<SpringPosition>()) sp->SetEnabled(false);
    } else if (restrictWithinBounds && dragEffect == DragEffect::MomentumAndSpring) {
        ConstrainToBounds(false);
    }
}

bool UIDraggableCamera::Drag(Vector2 delta) {
    float adjust = UIRoot::list().empty() ? 1.0f : UIRoot::list()[0]->pixelSizeAdjustment();
    // Negated because the camera moves against the drag, which makes the content follow the
    // pointer.
    Vector3 offset(-delta.x * scale.x * adjust, -delta.y * scale.y * adjust, 0.0f);
    if (offset.sqrMagnitude() > 0.0f) {
        transform()->SetLocalPosition(transform()->localPosition() + offset);
        float dt = Time::unscaledDeltaTime();
        // Dividing by dt turns the step into a speed. With momentumAmount 35 and dt 0.02 the
        // factor is 17.5, so a step of 2 units adds 35 * 0.67 = 23.45. A zero dt would divide by
        // zero and leaves the momentum as it was.
        if (dt > 0.0f) momentum_ = Vector3::Lerp(momentum_, momentum_ + offset * (0.01f * momentumAmount / dt), 0.67f);
    }
    if (!restrictWithinBounds) return false;
    // With MomentumAndSpring a moving drag may leave the bounds; the release in Press starts the
    // spring back.
    if (dragEffect != DragEffect::MomentumAndSpring || offset.sqrMagnitude() == 0.0f) return ConstrainToBounds(true);
    return false;
}

void UIDraggableCamera::Scroll(float delta) {
    if (enabled() && gameObject()->activeInHierarchy() && scrollWheelFactor != 0.0f) {
        if (auto* sp = GetComponent<SpringPosition>()) sp->SetEnabled(false);
        scroll_ += delta * scrollWheelFactor;
    }
}

void UIDraggableCamera::OnLateFrame() {
    float dt = UpdateRealTimeDelta();
    if (pressed_) return;
    if (scroll_ != 0.0f) {
        momentum_ = momentum_ + Vector3(scroll_ * scale.x, scroll_ * scale.y, 0.0f) * 0.05f;
        scroll_ = 0.0f;
    }
    if (momentum_.sqrMagnitude() > 0.00001f && dragEffect != DragEffect::None) {
        Vector3 offset = UIMath::SpringDampen(momentum_, 9.0f, dt);
        transform()->SetLocalPosition(transform()->localPosition() + offset);
        if (restrictWithinBounds && dragEffect == DragEffect::MomentumAndSpring && CalculateConstrainOffset().sqrMagnitude() > 0.0f) {
            // Cleared so that coasting does not work against the spring started next.
            momentum_ = Vector3::zero();
            ConstrainToBounds(false);
        }
    } else {
        // With DragEffect::None this also drops the scroll amount added above.
        momentum_ = Vector3::zero();
    }
}

UIDragCamera::UIDragCamera() {
    RegisterMessage("OnPress", &UIDragCamera::OnPress);
    RegisterMessage("OnDrag", &UIDragCamera::OnDrag);
    RegisterMessage("OnScroll", &UIDragCamera::OnScroll);
}

void UIDragCamera::OnPress(bool pressed) {
    if (enabled() && draggableCamera) draggableCamera->Press(pressed);
}

void UIDragCamera::OnDrag(Vector2 delta) {
    if (enabled() && draggableCamera) draggableCamera->Drag(delta);
}

void UIDragCamera::OnScroll(float delta) {
    if (enabled() && draggableCamera) draggableCamera->Scroll(delta);
}

} // namespace engine
