/*
 * Turns presses, drags and arrow keys into a value between 0 and 1 and shows it on a foreground
 * and a thumb. All input goes through one setter, which keeps the raw value, rounds a separate
 * copy to the steps, updates the visuals and then notifies listeners. The full size must be
 * measured before the foreground is first resized, so that setter initialises on demand.
 */
#include "engine/ui/UISlider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/TransformMatrix.h"
#include "engine/Plane.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UISlider* UISlider::current = nullptr;

UISlider::UISlider() {
    RegisterMessage("OnPress", &UISlider::OnPress);
    RegisterMessage("OnDrag", &UISlider::OnDrag);
    RegisterMessage("OnKey", &UISlider::OnKey);
}

void UISlider::Init() {
    if (inited_) return;
    inited_ = true;
    // A size that is already set is kept. This matters for a copied slider, whose foreground may
    // be shrunk to the current value.
    if (foreground && fullSize.x == 0.0f && fullSize.y == 0.0f) {
        Vector3 s = foreground->localScale();
        fullSize = Vector2(s.x, s.y);
    }
}

void UISlider::OnStart() {
    Init();
    Set(value_, true);
}

float UISlider::sliderValue() const {
    // Five steps give the values 0, 0.25, 0.5, 0.75 and 1: a raw 0.3 becomes round(1.2) / 4 =
    // 0.25.
    if (numberOfSteps > 1) return std::round(value_ * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return value_;
}

void UISlider::Set(float input, bool force) {
    Init();
    float v = Mathf::Clamp01(input);
    value_ = v;
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    // Compares the stepped value, so moving within one step updates value_ but notifies nobody.
    // applied_ starts at -1, outside the range, so the first call gets through.
    if (!force && v == applied_) return;
    applied_ = v;
    if (foreground) {
        // A filled sprite is cropped and keeps its scale; other foregrounds are stretched by
        // scaling.
        if (auto* fs = foreground->gameObject()->GetComponent<UIFilledSprite>()) {
            fs->SetFillAmount(v);
        } else {
            Vector3 s = foreground->localScale();
            if (direction == Direction::Horizontal) s.x = fullSize.x * v;
            else s.y = fullSize.y * v;
            foreground->SetLocalScale(s);
        }
        if (auto* w = foreground->gameObject()->GetComponent<UIWidget>()) w->MarkAsChanged();
    }
    if (thumb && foreground) {
        Vector3 p = foreground->localPosition();
        if (direction == Direction::Horizontal) p.x += fullSize.x * v;
        else p.y += fullSize.y * v;
        thumb->SetLocalPosition(p);
    }
    // A listener may destroy the slider, so self is checked before members are read again.
    Ref<UISlider> self(this);
    // Saved and restored so that a listener changing another slider gets its own back in current
    // afterwards. Outside notifications current is null.
    UISlider* previous = current;
    current = this;
    onValueChange.Raise(v);
    if (self && eventReceiver && !functionName.empty())
        eventReceiver->SendMessage(functionName, Value(v), SendMessageOptions::DontRequireReceiver);
    current = previous;
}

void UISlider::UpdateDrag() {
    Camera* cam = UICamera::currentCamera;
    if (!cam || !foreground) return;
    Vector2 screen = UICamera::lastTouchPosition;
    Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    Matrix4x4 toWorld = LocalToWorldMatrix(*transform());
    Plane plane(toWorld.MultiplyVector(Vector3::back()), transform()->position());
    float d = 0.0f;
    if (!plane.Raycast(ray, d)) return;
    // Measured from the foreground's position, so its origin must lie at the zero end. With the
    // foreground at x = -100 and a full width of 200, a touch at 50 gives 150 / 200 = 0.75.
    Vector3 local = toWorld.inverse().MultiplyPoint3x4(ray.GetPoint(d)) - foreground->localPosition();
    float v = direction == Direction::Horizontal ? (fullSize.x != 0.0f ? local.x / fullSize.x : 0.0f)
                                                 : (fullSize.y != 0.0f ? local.y / fullSize.y : 0.0f);
    Set(v, false);
}

void UISlider::OnPress(bool pressed) {
    if (pressed && enabled()) UpdateDrag();
}

void UISlider::OnDrag(Vector2) {
    if (enabled()) UpdateDrag();
}

void UISlider::RemapReferences(const ReferenceMap& map) {
    map.Remap(foreground);
    map.Remap(thumb);
    map.Remap(eventReceiver);
}

void UISlider::OnKey(KeyCode k) {
    // One whole step when stepped, otherwise an eighth of the range. Arrow keys of the other axis
    // are ignored.
    float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.125f;
    if (direction == Direction::Horizontal) {
        if (k == KeyCode::LeftArrow) Set(value_ - step, false);
        else if (k == KeyCode::RightArrow) Set(value_ + step, false);
    } else {
        if (k == KeyCode::DownArrow) Set(value_ - step, false);
        else if (k == KeyCode::UpArrow) Set(value_ + step, false);
    }
}

} // namespace engine
