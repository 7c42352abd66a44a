/*
 * Places an object at a side, corner or centre of a rectangle, and scales an object to a share of
 * one. Both jobs choose a camera with CameraFor and get the container in screen pixels from
 * ScreenRectOf. The anchor then goes back through the camera to a world position, while the
 * stretch writes the pixel size, corrected by the first UIRoot, as local scale. Transforms are
 * written just when the value differs from the present one.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/TransformMatrix.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {

// An explicit camera wins, then the UI camera of the object's layer, then the main camera. The
// result can be null, which both callers check.
Camera* CameraFor(const Ref<Camera>& set, GameObject* go) {
    if (set) return set.get();
    if (UICamera* ui = UICamera::FindCameraForLayer(go->layer())) return ui->cachedCamera();
    return Camera::main();
}

// The container's rectangle in screen pixels.
bool ScreenRectOf(Camera* cam, UIWidget* widget, UIPanel* panel, Rect& out) {
    if (widget) {
        Vector3 c[4];
        widget->GetWorldCorners(c);
        const Vector3 ends[2] = {c[0], c[2]};
        Vector3 screen[2];
        cam->WorldToScreenPoints(ends, 2, screen);
        const Vector3 a = screen[0], b = screen[1];
        // Sorting the two projected corners keeps width and height from going negative when the
        // container is mirrored on screen.
        out = Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
        return true;
    }
    if (panel && panel->clipsContent()) {
        Matrix4x4 m = LocalToWorldMatrix(*panel->transform());
        // clipRange holds the centre in x and y and the full size in z and w: x 10 with z 200
        // gives edges at -90 and 110.
        float hw = panel->clipRange.z * 0.5f, hh = panel->clipRange.w * 0.5f;
        Vector3 a = cam->WorldToScreenPoint(m.MultiplyPoint3x4(Vector3(panel->clipRange.x - hw, panel->clipRange.y - hh, 0)));
        Vector3 b = cam->WorldToScreenPoint(m.MultiplyPoint3x4(Vector3(panel->clipRange.x + hw, panel->clipRange.y + hh, 0)));
        out = Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
        return true;
    }
    // Also reached by a panel that does not clip, as it has no rectangle of its own to offer.
    out = cam->pixelRect();
    return true;
}

} // namespace

void UIAnchor::OnFrame() {
    if (runOnlyOnce && done_) return;
    Reposition();
}

void UIAnchor::Reposition() {
    Camera* cam = CameraFor(uiCamera, gameObject());
    if (!cam) return;
    Rect r;
    ScreenRectOf(cam, widgetContainer.get(), panelContainer.get(), r);
    float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    Vector3 v(cx, cy, 0.0f);
    switch (side) {
        case Side::BottomLeft: v = {r.x, r.y, 0}; break;
        case Side::Left: v = {r.x, cy, 0}; break;
        case Side::TopLeft: v = {r.x, r.yMax(), 0}; break;
        case Side::Top: v = {cx, r.yMax(), 0}; break;
        case Side::TopRight: v = {r.xMax(), r.yMax(), 0}; break;
        case Side::Right: v = {r.xMax(), cy, 0}; break;
        case Side::BottomRight: v = {r.xMax(), r.y, 0}; break;
        case Side::Bottom: v = {cx, r.y, 0}; break;
        case Side::Center: break;
    }
    float adjust = 1.0f;
    if (!UIRoot::list().empty()) adjust = UIRoot::list()[0]->pixelSizeAdjustment();
    // The relative part scales with the container, the pixel part with the root: 0.1 of a width of
    // 800 adds 80, and a pixel offset of 10 with adjust 0.5 adds 20.
    v.x += relativeOffset.x * r.width + pixelOffset.x / adjust;
    v.y += relativeOffset.y * r.height + pixelOffset.y / adjust;
    // Depth in front of the camera stays the same.
    Vector3 current = transform()->position();
    v.z = cam->WorldToScreenPoint(current).z;
    Vector3 world = cam->ScreenToWorldPoint(v);
    // The trip to the screen and back can alter z, so the old value is restored and repeated
    // frames do not drift in depth.
    world.z = current.z;
    if (!(world == current)) transform()->SetPosition(world);
    // Set only after a placement: with runOnlyOnce, a frame that found no camera returns earlier
    // and the next one tries again.
    done_ = true;
}

void UIStretch::Restretch() {
    Camera* cam = CameraFor(uiCamera, gameObject());
    if (!cam || style == Style::None) return;
    Rect r;
    ScreenRectOf(cam, widgetContainer.get(), nullptr, r);
    float adjust = UIRoot::list().empty() ? 1.0f : UIRoot::list()[0]->pixelSizeAdjustment();
    Vector3 s = transform()->localScale();
    // Both axes follow the height, so the shape does not depend on the screen's width:
    // relativeSize 1 by 1 on 800 by 600 with adjust 1 gives 600 by 600.
    if (style == Style::BasedOnHeight) {
        s.x = relativeSize.x * r.height * adjust;
        s.y = relativeSize.y * r.height * adjust;
    } else {
        // An axis the style does not name keeps its scale, and z is never changed.
        if (style == Style::Both || style == Style::Horizontal) s.x = relativeSize.x * r.width * adjust;
        if (style == Style::Both || style == Style::Vertical) s.y = relativeSize.y * r.height * adjust;
    }
    if (!(s == transform()->localScale())) transform()->SetLocalScale(s);
}

} // namespace engine
