/*
 * Keeps a global list of live panels, tests points and quads against a panel's clip rectangle, and
 * pushes content back inside it. The panel stores no widgets: it asks each live widget for its
 * panel whenever the set is needed, so there is no second list to keep in step. Visibility tests
 * first bring world positions into the panel's local space, where the clip rectangle is defined.
 */
#include "engine/ui/UIPanel.h"

#include <algorithm>

#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/TransformMatrix.h"
#include "engine/Transform.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<UIPanel*>& Panels() {
    static auto* p = new std::vector<UIPanel*>;
    return *p;
}
int g_panelOrder = 0;
} // namespace

UIPanel::~UIPanel() { std::erase(Panels(), this); }

void UIPanel::OnCreate() {
    // Taken from a rising counter, so later panels get higher numbers, and a copied panel replaces
    // the number it copied.
    order_ = ++g_panelOrder;
    Panels().push_back(this);
}

void UIPanel::OnDestroyed() {
    std::erase(Panels(), this);
    // Its widgets look for another panel on their next update.
    UIWidget::WakeAll();
}

const std::vector<UIPanel*>& UIPanel::All() { return Panels(); }

std::vector<UIWidget*> UIPanel::widgets() const {
    std::vector<UIWidget*> out;
    // Walks every live widget on each call, so callers should not repeat it needlessly.
    for (UIWidget* w : UIWidget::All())
        if (const_cast<UIWidget*>(w)->panel() == this) out.push_back(w);
    return out;
}

bool UIPanel::IsVisible(Vector3 worldPosition) const {
    if (clipping == Clipping::None || !transform()) return true;
    Vector3 p = WorldToLocalMatrix(*transform()).MultiplyPoint3x4(worldPosition);
    float hw = clipRange.z * 0.5f, hh = clipRange.w * 0.5f;
    return p.x >= clipRange.x - hw && p.x <= clipRange.x + hw && p.y >= clipRange.y - hh && p.y <= clipRange.y + hh;
}

bool UIPanel::IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d) const {
    if (clipping == Clipping::None || !transform()) return true;
    Matrix4x4 inv = WorldToLocalMatrix(*transform());
    Vector3 p[4] = {inv.MultiplyPoint3x4(a), inv.MultiplyPoint3x4(b), inv.MultiplyPoint3x4(c), inv.MultiplyPoint3x4(d)};
    // Compares the quad's bounding box in panel space, so a rotated quad can pass when just its
    // box overlaps. Touching an edge counts as visible.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    float hw = clipRange.z * 0.5f, hh = clipRange.w * 0.5f;
    return maxX >= clipRange.x - hw && minX <= clipRange.x + hw && maxY >= clipRange.y - hh && minY <= clipRange.y + hh;
}

void UIPanel::Refresh() {
    for (UIWidget* w : widgets()) w->MarkAsChanged();
}

Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max) const {
    float hw = clipRange.z * 0.5f, hh = clipRange.w * 0.5f;
    Vector2 minArea(clipRange.x - hw, clipRange.y - hh), maxArea(clipRange.x + hw, clipRange.y + hh);
    // The fading border is kept free of content: a width of 400 around 0 with softness 40 leaves
    // -160..160.
    if (clipping == Clipping::SoftClip) {
        minArea += clipSoftness;
        maxArea -= clipSoftness;
    }
    Vector2 o = UIMath::ConstrainRect(min, max, minArea, maxArea);
    return {o.x, o.y, 0.0f};
}

bool UIPanel::ConstrainTargetToBounds(Transform* target, const Bounds& b, bool immediate) {
    // The offset is in panel space but is added to the target's local position unconverted, so the
    // target's parent must share the panel's axes and scale.
    Vector3 offset = CalculateConstrainOffset(Vector2(b.min().x, b.min().y), Vector2(b.max().x, b.max().y));
    if (offset.sqrMagnitude() <= 0.0f) return false;
    if (immediate) {
        target->SetLocalPosition(target->localPosition() + offset);
        // A spring still running would go on moving the target away from the position just set.
        if (auto* sp = target->gameObject()->GetComponent<SpringPosition>()) sp->SetEnabled(false);
    } else {
        // Here the true result means that a spring was started, not that the target has arrived.
        SpringPosition::Begin(target->gameObject(), target->localPosition() + offset, 13.0f)->ignoreTimeScale = true;
    }
    return true;
}

UIPanel* UIPanel::Find(Transform* t, bool create) {
    Transform* root = t;
    for (Transform* p = t; p; p = p->parent()) {
        if (auto* panel = p->gameObject()->GetComponent<UIPanel>()) return panel;
        // Ends as the topmost ancestor, which receives the new panel when none was found; a null t
        // leaves it null.
        root = p;
    }
    if (!create || !root) return nullptr;
    return root->gameObject()->AddComponent<UIPanel>();
}

} // namespace engine
