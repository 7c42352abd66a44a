/*
 * Moves the credits camera by a fixed speed each frame and compares the rows it sees with the
 * bounds of the content. Past the lower edge it jumps back up; above the upper edge it turns the
 * bounds restriction on, and in between it leaves it off.
 */
#include "ui/CreditScrollUp.h"

#include "engine/Bounds.h"
#include "engine/Rect.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIDraggableCamera.h"

namespace {

// The world-space rows the camera sees.
struct View {
    float bottom, top;
};

View ViewOf(engine::Camera* camera, const engine::Bounds& content) {
    const engine::Rect r = camera->pixelRect();
    // The content's own depth makes the corner points lie in the plane of the credits, which
    // matters for a perspective camera.
    const float depth = camera->WorldToScreenPoint(content.center).z;
    const engine::Vector3 bl = camera->ScreenToWorldPoint(engine::Vector3(r.x, r.y, depth));
    const engine::Vector3 tr = camera->ScreenToWorldPoint(engine::Vector3(r.xMax(), r.yMax(), depth));
    return {bl.y, tr.y};
}

} // namespace

void CreditScrollUp::OnStart() {
    drag_ = GetComponent<engine::UIDraggableCamera>();
    if (!drag_) return;
    drag_->Press(true);
    drag_->restrictWithinBounds = false;
}

void CreditScrollUp::OnFrame() {
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    p.y += speed * engine::Time::deltaTime();
    t->SetLocalPosition(p);
    if (!drag_) return;
    engine::Camera* camera = drag_->camera();
    if (!camera) return;
    drag_->UpdateBounds();
    const engine::Bounds& content = drag_->bounds();
    const View view = ViewOf(camera, content);
    // The view was measured after this frame's move. With content down to y = -600, a view top of
    // -601 triggers the wrap.
    if (view.top < content.min().y) {
        p.y += kWrapJump;
        t->SetLocalPosition(p);
        // The restriction is switched on just for this call, then off again so that scrolling goes
        // on freely.
        drag_->restrictWithinBounds = true;
        drag_->ConstrainToBounds(true);
        drag_->restrictWithinBounds = false;
        return;
    }
    drag_->restrictWithinBounds = view.bottom > content.max().y;
}

void CreditScrollUp::RemapReferences(const engine::ReferenceMap& map) { map.Remap(drag_); }
