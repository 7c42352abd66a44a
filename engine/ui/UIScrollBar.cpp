/*
 * Places a foreground sprite along a background sprite and turns pointer positions back into a
 * scroll value. Presses and drags on either sprite lead to one conversion, which ends in the
 * public setter; that setter clamps, lays out the sprites and then raises the event. Layout reads
 * both sprites' local positions and scales together, so they must share a parent. A press has to
 * come before a drag, since it sets the grab offset the drag uses.
 */
#include "engine/ui/UIScrollBar.h"

#include "engine/GameObject.h"
#include "engine/TransformMatrix.h"
#include "engine/Plane.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"

namespace engine {

void UIScrollBar::OnStart() {
    for (UISprite* s : {background.get(), foreground.get()}) {
        if (!s) continue;
        UIEventListener* l = UIEventListener::Get(s->gameObject());
        // The handlers capture this, so their tokens are stored with the bar.
        tokens_.push_back(l->onPress.Subscribe([this](GameObject* g, bool p) { Press(g, p); }));
        tokens_.push_back(l->onDrag.Subscribe([this](GameObject* g, Vector2 d) { Drag(g, d); }));
    }
    ForceUpdate();
}

void UIScrollBar::SetScrollValue(float v) {
    v = Mathf::Clamp01(v);
    // An unchanged value raises nothing, so a handler that sets the same value again does not
    // loop.
    if (v == value_) return;
    value_ = v;
    ForceUpdate();
    onChange.Raise(this);
}

void UIScrollBar::SetBarSize(float v) {
    v = Mathf::Clamp01(v);
    if (v == size_) return;
    size_ = v;
    ForceUpdate();
    // A change of size raises the same event as a change of value, so listeners must read both.
    onChange.Raise(this);
}

float UIScrollBar::alpha() const {
    if (foreground) return foreground->alpha();
    return background ? background->alpha() : 0.0f;
}

void UIScrollBar::SetAlpha(float a) {
    if (foreground) foreground->SetAlpha(a);
    if (background) background->SetAlpha(a);
}

void UIScrollBar::RemapReferences(const ReferenceMap& map) {
    map.Remap(background);
    map.Remap(foreground);
}

void UIScrollBar::ForceUpdate() {
    if (!background || !foreground) return;
    Transform* bg = background->transform();
    Transform* fg = foreground->transform();
    Vector3 bs = bg->localScale(), fs = fg->localScale(), bp = bg->localPosition(), fp = fg->localPosition();
    Vector2 bo = background->pivotOffset(), fo = foreground->pivotOffset();
    float v = inverted ? 1.0f - value_ : value_;
    if (direction == Direction::Horizontal) {
        fs.x = bs.x * size_;
        float bgLeft = bp.x + bo.x * bs.x;
        // The bar slides over the length it does not fill. A background 200 wide with its left
        // edge at 0, size 0.25 and value 0.5 gives a bar 50 wide whose left edge is at 150 * 0.5 =
        // 75.
        fp.x = bgLeft + (bs.x - fs.x) * v - fo.x * fs.x;
    } else {
        fs.y = bs.y * size_;
        float bgTop = bp.y + bo.y * bs.y;
        // Measured downwards from the top edge, so value 0 is at the top unless inverted.
        fp.y = bgTop - (bs.y - fs.y) * v - fo.y * fs.y;
    }
    fg->SetLocalScale(fs);
    fg->SetLocalPosition(fp);
}

void UIScrollBar::Reposition(Vector2 screen) {
    Camera* cam = UICamera::currentCamera;
    if (!cam || !background) return;
    Transform* bg = background->transform();
    Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    // The sprites' positions and scales are relative to the parent, so the hit point is brought
    // into the parent's space and not the background's own.
    Matrix4x4 toWorld = bg->parent() ? LocalToWorldMatrix(*bg->parent()) : Matrix4x4::identity();
    Plane plane(toWorld.MultiplyVector(Vector3::back()), bg->position());
    float d = 0.0f;
    if (!plane.Raycast(ray, d)) return;
    Vector3 local = toWorld.inverse().MultiplyPoint3x4(ray.GetPoint(d));
    Vector3 bs = bg->localScale(), bp = bg->localPosition();
    Vector2 bo = background->pivotOffset();
    float travel, pos;
    if (direction == Direction::Horizontal) {
        travel = bs.x * (1.0f - size_);
        pos = local.x - (bp.x + bo.x * bs.x) - grabOffset_;
    } else {
        travel = bs.y * (1.0f - size_);
        pos = (bp.y + bo.y * bs.y) - local.y - grabOffset_;
    }
    // A bar that fills its track has no travel; its value becomes 0, or 1 when inverted.
    float v = travel > 0.0f ? pos / travel : 0.0f;
    SetScrollValue(inverted ? 1.0f - v : v);
}

void UIScrollBar::Press(GameObject* go, bool pressed) {
    if (!pressed || !enabled() || !background || !foreground) return;
    // Grabbing the bar keeps the point held under the finger; the background jumps centred.
    Transform* bg = background->transform();
    Vector3 bs = bg->localScale();
    // Half the bar's length, which centres it on the pointer. With the 200 wide track and size
    // 0.25 it is 25, so a press at 100 gives (100 - 25) / 150 = 0.5.
    grabOffset_ = (direction == Direction::Horizontal ? bs.x : bs.y) * size_ * 0.5f;
    Reposition(UICamera::lastTouchPosition);
}

void UIScrollBar::Drag(GameObject* go, Vector2 delta) {
    // The delta is not needed: the value follows from the pointer's current position.
    if (enabled()) Reposition(UICamera::lastTouchPosition);
}

} // namespace engine
