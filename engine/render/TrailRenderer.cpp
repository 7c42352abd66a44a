/*
 * Records where a moving object has been as a list of timed points, oldest first. Each late frame
 * drops expired points from the front, then may append the current position, and GetPosition and
 * bounds read the list.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<std::size_t>(index)].position;
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_.front().position, Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    const float width = std::max(startWidth, endWidth);
    b.Expand(width);
    return b;
}

void TrailRenderer::OnLateFrame() {
    const float now = Time::time();
    // Oldest first: drop the points older than the ribbon's length.
    const auto fresh = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time <= time; });
    // Points are appended in time order, so the first fresh one marks the end of the expired run.
    points_.erase(points_.begin(), fresh);
    if (emitting) {
        const Vector3 at = transform()->position();
        // Distance is measured from the last kept point, so slow movement adds up: at 0.04 a frame
        // and a minimum of 0.1, the third frame adds a point.
        if (points_.empty() || Vector3::Distance(points_.back().position, at) >= minVertexDistance)
            points_.push_back({at, now});
    }
    if (!points_.empty()) hadPoints_ = true;
    else if (autodestruct && hadPoints_) Destroy(gameObject());
}

} // namespace engine
