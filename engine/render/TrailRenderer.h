#pragma once
// A renderer that draws a fading ribbon behind its moving object: the material colour (its
// own material, as every renderer), the enabled flag, and the ribbon's points; `time` is the
// ribbon's length in seconds. Points are kept while emitting, at least minVertexDistance
// apart, and dropped once older than `time`.
#include "engine/render/MeshRenderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 0.5f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // Destroys its object once the ribbon is empty after having had points.
    bool autodestruct = false;

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    // Drops every point.
    void Clear() { points_.clear(); }
    Bounds bounds() const override;

protected:
    void OnLateFrame() override;

private:
    struct Point {
        Vector3 position;
        float time = 0.0f;
    };
    std::vector<Point> points_;
    bool hadPoints_ = false;
};

} // namespace engine
