/*
 * Scrolls a panel by moving its transform and its clip centre by opposite amounts. Drag, coasting
 * and the instant constraint all end in MoveRelative, which also refreshes the scroll bars;
 * SpringPanel makes the same paired change itself, frame by frame. Scroll bars work in the other
 * direction through SetDragAmount, and ignoreBars_ breaks the loop between the two. Momentum is
 * kept in world units and is applied in OnLateFrame only while nothing is pressed. Starting a
 * press, scrolling or setting a drag amount stops a running spring first, so that two movers do
 * not compete.
 */
#include "engine/ui/UIDraggablePanel.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollBar.h"

namespace engine {

UIPanel* UIDraggablePanel::panel() const { return GetComponent<UIPanel>(); }

// Measured relative to the panel's own transform, so moving the panel does not change the result.
// It is calculated anew at each call.
Bounds UIDraggablePanel::bounds() const { return UIMath::CalculateRelativeWidgetBounds(transform(), transform()); }

// Compares the content width, plus the soft edge on both sides, with the clip width in
// clipRange.z. Content 380 wide with a softness of 10 needs 400, so it moves in a window of 390,
// though it would fit there without soft clipping. Without a panel the answer is true.
bool UIDraggablePanel::shouldMoveHorizontally() const {
    UIPanel* p = panel();
    if (!p) return true;
    float size = bounds().size().x;
    if (p->clipping == UIPanel::Clipping::SoftClip) size += p->clipSoftness.x * 2.0f;
    return size > p->clipRange.z;
}

bool UIDraggablePanel::shouldMoveVertically() const {
    UIPanel* p = panel();
    if (!p) return true;
    float size = bounds().size().y;
    if (p->clipping == UIPanel::Clipping::SoftClip) size += p->clipSoftness.y * 2.0f;
    return size > p->clipRange.w;
}

void UIDraggablePanel::OnStart() {
    if (horizontalScrollBar)
        tokens_.push_back(horizontalScrollBar->onChange.Subscribe([this](UIScrollBar*) {
            // Changes made by UpdateScrollbars itself are ignored here, otherwise refreshing a bar
            // would move the panel again. A missing bar counts as 0, which is the left or top end.
            if (!ignoreBars_) SetDragAmount(horizontalScrollBar->scrollValue(), verticalScrollBar ? verticalScrollBar->scrollValue() : 0.0f, false);
        }));
    if (verticalScrollBar)
        tokens_.push_back(verticalScrollBar->onChange.Subscribe([this](UIScrollBar*) {
            if (!ignoreBars_) SetDragAmount(horizontalScrollBar ? horizontalScrollBar->scrollValue() : 0.0f, verticalScrollBar->scrollValue(), false);
        }));
    UpdateScrollbars(true);
}

void UIDraggablePanel::MoveRelative(Vector3 relative) {
    transform()->SetLocalPosition(transform()->localPosition() + relative);
    if (UIPanel* p = panel()) {
        // clipRange.x and y are the centre of the window in panel space. Moving the panel up by 30
        // lowers the centre by 30, so the window stays where it was on screen while the content
        // shifts.
        p->clipRange.x -= relative.x;
        p->clipRange.y -= relative.y;
    }
    UpdateScrollbars(false);
}

void UIDraggablePanel::MoveAbsolute(Vector3 absolute) {
    // The difference of two converted points cancels the panel's own position and leaves a pure
    // displacement in local units.
    Vector3 a = transform()->InverseTransformPoint(absolute);
    Vector3 b = transform()->InverseTransformPoint(Vector3::zero());
    MoveRelative(a - b);
}

bool UIDraggablePanel::RestrictWithinBounds(bool instant) {
    UIPanel* p = panel();
    if (!p) return false;
    Bounds b = bounds();
    Vector3 constraint = p->CalculateConstrainOffset(Vector2(b.min().x, b.min().y), Vector2(b.max().x, b.max().y));
    // Corrections of one unit or less are ignored, so tiny overshoots do not start a spring.
    if (constraint.sqrMagnitude() <= 1.0f) return false;
    if (instant) {
        MoveRelative(constraint);
        momentum_ = Vector3::zero();
        scroll_ = 0.0f;
    } else {
        // The momentum is left alone in this branch; Press and OnLateFrame clear it when this
        // method returns true.
        SpringPanel::Begin(gameObject(), transform()->localPosition() + constraint, 13.0f);
    }
    return true;
}

void UIDraggablePanel::Press(bool pressed) {
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    // A panel whose content fits on both axes ignores the press, and Drag then does nothing
    // because pressed_ stays false.
    if (disableDragIfFits && !shouldMoveHorizontally() && !shouldMoveVertically()) return;
    pressed_ = pressed;
    if (pressed) {
        momentum_ = Vector3::zero();
        scroll_ = 0.0f;
        if (auto* sp = GetComponent<SpringPanel>()) sp->SetEnabled(false);
    } else {
        // Without a drag effect the content snaps back at once; otherwise it springs.
        if (restrictWithinPanel && panel() && panel()->clipsContent() && RestrictWithinBounds(dragEffect == DragEffect::None))
            momentum_ = Vector3::zero();
        // Raised at each release that gets this far, even if the pointer never moved.
        onDragFinished.Raise();
    }
}

void UIDraggablePanel::Drag(Vector2 delta) {
    if (!enabled() || !gameObject()->activeInHierarchy() || !pressed_) return;
    Camera* cam = UICamera::currentCamera;
    if (!cam) return;
    // The screen movement as a world movement at the panel's depth.
    Vector3 here = transform()->position();
    float depth = cam->WorldToScreenPoint(here).z;
    Vector2 now = UICamera::lastTouchPosition;
    // Both ends of the movement are projected at the same depth, so their difference is the world
    // distance the pointer covered at the panel.
    Vector3 a = cam->ScreenToWorldPoint(Vector3(now.x, now.y, depth));
    Vector3 b = cam->ScreenToWorldPoint(Vector3(now.x - delta.x, now.y - delta.y, depth));
    Vector3 offset = a - b;
    // scale applies to the panel's own axes, so the offset goes to local space, is scaled, and
    // returns to world space. A zero component locks that axis even on a rotated panel.
    offset = transform()->InverseTransformDirection(offset);
    offset = Vector3::Scale(offset, scale);
    offset = transform()->TransformDirection(offset);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) momentum_ = Vector3::Lerp(momentum_, momentum_ + offset * (0.01f * momentumAmount / dt), 0.67f);
    MoveAbsolute(offset);
    UIPanel* p = panel();
    // MomentumAndSpring may overshoot until the release; the other effects are held at the edge
    // during the drag.
    if (restrictWithinPanel && p && p->clipsContent() && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void UIDraggablePanel::Scroll(float delta) {
    if (!enabled() || !gameObject()->activeInHierarchy() || scrollWheelFactor == 0.0f) return;
    if (auto* sp = GetComponent<SpringPanel>()) sp->SetEnabled(false);
    scroll_ += delta * scrollWheelFactor;
}

void UIDraggablePanel::OnLateFrame() {
    float dt = UpdateRealTimeDelta();
    UIPanel* p = panel();
    if (pressed_ || !p) return;
    if (scroll_ != 0.0f) {
        // The wheel amount feeds both axes and scale picks which ones react: a stored 2 with scale
        // (0, 1, 0) adds 0.1 to the vertical momentum.
        momentum_ = momentum_ + Vector3::Scale(scale, Vector3(scroll_, scroll_, 0.0f)) * 0.05f;
        scroll_ = 0.0f;
    }
    if (momentum_.sqrMagnitude() > 0.00001f && dragEffect != DragEffect::None) {
        Vector3 offset = UIMath::SpringDampen(momentum_, 9.0f, dt);
        MoveAbsolute(offset);
        // Past the bounds the spring takes over from the momentum.
        if (restrictWithinPanel && p->clipsContent() && RestrictWithinBounds(false)) momentum_ = Vector3::zero();
    } else {
        momentum_ = Vector3::zero();
    }
}

void UIDraggablePanel::ResetPosition() {
    // The first call moves the panel and its clip centre together. The second finds the same
    // centre again, leaves the transform alone and brings the scroll bars up to date.
    SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, false);
    SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, true);
}

// Places the window at a fraction of the content, with 0, 0 at the top left. For content from 0 to
// 1000 and a window 200 wide, the centre can run from 100 to 900, so x = 0.25 gives 300. If
// updateScrollbars is false, the transform shifts by the opposite amount to keep the window in
// place; if true, only the clip centre changes and the bars are refreshed.
void UIDraggablePanel::SetDragAmount(float x, float y, bool updateScrollbars) {
    UIPanel* p = panel();
    if (!p) return;
    if (auto* sp = GetComponent<SpringPanel>()) sp->SetEnabled(false);
    Bounds b = bounds();
    // Content without width or height gives no range to scroll over.
    if (b.min().x == b.max().x || b.min().y == b.max().y) return;
    Vector4 cr = p->clipRange;
    float hx = cr.z * 0.5f, hy = cr.w * 0.5f;
    float left = b.min().x + hx, right = b.max().x - hx, bottom = b.min().y + hy, top = b.max().y - hy;
    if (p->clipping == UIPanel::Clipping::SoftClip) {
        left -= p->clipSoftness.x; right += p->clipSoftness.x;
        bottom -= p->clipSoftness.y; top += p->clipSoftness.y;
    }
    // y points up, so the vertical range runs from top to bottom to make 0 the top.
    float ox = Mathf::Lerp(left, right, x), oy = Mathf::Lerp(top, bottom, y);
    if (!updateScrollbars) {
        Vector3 pos = transform()->localPosition();
        if (scale.x != 0.0f) pos.x += cr.x - ox;
        if (scale.y != 0.0f) pos.y += cr.y - oy;
        transform()->SetLocalPosition(pos);
    }
    if (scale.x != 0.0f) cr.x = ox;
    if (scale.y != 0.0f) cr.y = oy;
    p->clipRange = cr;
    if (updateScrollbars) UpdateScrollbars(false);
}

void UIDraggablePanel::UpdateScrollbars(bool) {
    UIPanel* p = panel();
    if (!p || (!horizontalScrollBar && !verticalScrollBar)) return;
    Bounds b = bounds();
    Vector2 bmin(b.min().x, b.min().y), bmax(b.max().x, b.max().y);
    float hx = p->clipRange.z * 0.5f, hy = p->clipRange.w * 0.5f;
    Vector2 cmin(p->clipRange.x - hx, p->clipRange.y - hy), cmax(p->clipRange.x + hx, p->clipRange.y + hy);
    ignoreBars_ = true;
    auto update = [](UIScrollBar* bar, float contentMin, float contentMax, float viewMin, float viewMax, bool inverted) {
        float viewSize = viewMax - viewMin;
        // Taking at least the view size keeps the bar size at 1 or below and total from going
        // negative when the content is smaller than the window.
        float contentSize = Mathf::Max(contentMax - contentMin, viewSize);
        float before = viewMin - contentMin, after = contentMax - viewMax;
        float total = contentSize - viewSize;
        bar->SetBarSize(contentSize > 0.0f ? viewSize / contentSize : 1.0f);
        // Content from 0 to 1000 seen from 200 to 400 gives a bar size of 0.2 and a value of 200 /
        // 800 = 0.25. The vertical bar measures from the top, hence the space after the view. With
        // nothing to scroll the value is 0.
        float v = total > 0.0f ? (inverted ? after : before) / total : 0.0f;
        bar->SetScrollValue(Mathf::Clamp01(v));
    };
    if (horizontalScrollBar) update(horizontalScrollBar.get(), bmin.x, bmax.x, cmin.x, cmax.x, false);
    if (verticalScrollBar) update(verticalScrollBar.get(), bmin.y, bmax.y, cmin.y, cmax.y, true);
    ignoreBars_ = false;
}

// --- UIDragPanelContents

UIDragPanelContents::UIDragPanelContents() {
    RegisterMessage("OnPress", &UIDragPanelContents::OnPress);
    RegisterMessage("OnDrag", &UIDragPanelContents::OnDrag);
    RegisterMessage("OnScroll", &UIDragPanelContents::OnScroll);
}

UIDraggablePanel* UIDragPanelContents::Find() {
    // Looked up on first use and then kept; a panel assigned beforehand takes precedence.
    if (!draggablePanel) draggablePanel = gameObject()->GetComponentInParent<UIDraggablePanel>();
    return draggablePanel.get();
}

void UIDragPanelContents::OnPress(bool pressed) {
    if (enabled() && Find()) draggablePanel->Press(pressed);
}

void UIDragPanelContents::OnDrag(Vector2 delta) {
    if (enabled() && Find()) draggablePanel->Drag(delta);
}

void UIDragPanelContents::OnScroll(float delta) {
    if (enabled() && Find()) draggablePanel->Scroll(delta);
}

// --- SpringPanel

SpringPanel* SpringPanel::Begin(GameObject* go, Vector3 position, float strength) {
    auto* sp = go->GetComponent<SpringPanel>();
    if (!sp) sp = go->AddComponent<SpringPanel>();
    sp->target = position;
    sp->strength = strength;
    // An existing spring is reused, so handlers of an earlier move are dropped. Callers must
    // subscribe after Begin returns.
    sp->onFinished.Clear();
    sp->SetEnabled(true);
    return sp;
}

void SpringPanel::OnFrame() {
    float dt = UpdateRealTimeDelta();
    Transform* t = transform();
    Vector3 before = t->localPosition();
    Vector3 after = UIMath::SpringLerp(before, target, strength, dt);
    bool done = (after - target).sqrMagnitude() < 0.0001f;
    // Snapping within 0.01 units ends the approach exactly on the target. It comes before the
    // offset is taken, so the clip centre receives the same final step as the transform.
    if (done) after = target;
    Vector3 offset = after - before;
    if (auto* p = GetComponent<UIPanel>()) {
        p->clipRange.x -= offset.x;
        p->clipRange.y -= offset.y;
    }
    t->SetLocalPosition(after);
    if (auto* d = GetComponent<UIDraggablePanel>()) d->UpdateScrollbars(false);
    if (done) {
        // Disabled before the event, so a handler that calls Begin again leaves the new spring
        // running.
        SetEnabled(false);
        onFinished.Raise();
    }
}

} // namespace engine
