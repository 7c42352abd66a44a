/*
 * Recycles a finite set of children so that a dragged camera keeps finding items. Each frame the
 * row is measured afresh from the items' positions, then items beyond maxBorder jump by maxRadius,
 * and finally camera and items may shift back towards the start. The measuring must come first,
 * because it fills items_ and both distances for the other two steps.
 */
#include "ui/EndLessList.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIDraggableCamera.h"

using engine::Transform;
using engine::Vector3;

void EndLessList::OnStart() {
    CalculateMeasures();
    if (draggableCamera) cameraInitPosition = draggableCamera->transform()->position();
}

void EndLessList::CollectItems() {
    items_.clear();
    for (Transform* child : transform()->children())
        if (!ignoreInActive || child->gameObject()->activeSelf()) items_.push_back(child);
}

bool EndLessList::CalculateMeasures() {
    if (transform()->children().empty()) return false;
    CollectItems();
    const int n = static_cast<int>(items_.size());
    // Two items are the minimum for a spacing; this also keeps n - 1 below from being zero.
    if (n < 2) return false;
    Vector3 low = items_.front()->position(), high = low;
    for (Transform* item : items_) {
        const Vector3 p = item->position();
        low = Vector3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    // Five items 100 apart span 400, so spacing is 400 / 4 = 100. With visibleItem 1, maxBorder is
    // 400 and maxRadius 500, one spacing more than the span, so a moved item lands one step past
    // the far end.
    const Vector3 spacing = (high - low) / static_cast<float>(n - 1);
    maxBorder = spacing * static_cast<float>(n - visibleItem);
    maxRadius = spacing * static_cast<float>(n);
    return true;
}

void EndLessList::OnFrame() {
    if (!CalculateMeasures() || !draggableCamera) return;
    WrapItems(draggableCamera->transform()->position());
    if (moveInPlace) MoveInPlace();
}

void EndLessList::WrapItems(Vector3 camera) {
    const float border = maxBorder.magnitude();
    for (Transform* item : items_) {
        const Vector3 p = item->position();
        const float d = Vector3::Distance(p, camera);
        if (d <= border) continue;
        // With that row at 0 to 400 and the camera at 450, the item at 0 is 450 away, over the
        // border of 400. Forward puts it at 500, only 50 away, so it moves there.
        const Vector3 forward = p + maxRadius, backward = p - maxRadius;
        const float toForward = Vector3::Distance(forward, camera), toBackward = Vector3::Distance(backward, camera);
        if (toForward < toBackward) {
            // A jump must bring the item nearer, or it could swing back and forth between frames.
            if (toForward < d) item->SetPosition(forward);
        } else if (toBackward < d) {
            item->SetPosition(backward);
        }
    }
}

void EndLessList::MoveInPlace() {
    Transform* camera = draggableCamera->transform();
    // Half the row's length is both the allowed distance and the longest step: with r = 250, a
    // camera 600 away goes to 350, then 100, and stops.
    const float r = maxRadius.magnitude() * 0.5f;
    while (Vector3::Distance(camera->position(), cameraInitPosition) > r) {
        const Vector3 from = camera->position();
        const Vector3 step = Vector3::MoveTowards(from, cameraInitPosition, r) - from;
        // This happens when r is zero, with all items at one point.
        if (step.magnitude() == 0.0f) {
            Debug::LogError("zero length", this);
            return;
        }
        camera->SetPosition(from + step);
        // The same step for the items keeps their place relative to the camera, so the shift does
        // not show.
        for (Transform* item : items_) item->SetPosition(item->position() + step);
        // A step too small for the camera's coordinates to register would never end.
        if (camera->position() == from) return;
    }
}

void EndLessList::RemapReferences(const engine::ReferenceMap& map) { map.Remap(draggableCamera); }
