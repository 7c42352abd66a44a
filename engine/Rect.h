#pragma once
// Axis-aligned rectangle: position of its minimum corner and its size.
#include "engine/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    void SetXMin(float v) { width += x - v; x = v; }
    void SetYMin(float v) { height += y - v; y = v; }
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // Min inclusive, max exclusive; a negative size counts from the other side.
    bool Contains(Vector2 p) const {
        float x0 = Mathf::Min(x, x + width), x1 = Mathf::Max(x, x + width);
        float y0 = Mathf::Min(y, y + height), y1 = Mathf::Max(y, y + height);
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    static Vector2 NormalizedToPoint(const Rect& r, Vector2 n) {
        return {Mathf::LerpUnclamped(r.x, r.xMax(), n.x), Mathf::LerpUnclamped(r.y, r.yMax(), n.y)};
    }
    static Vector2 PointToNormalized(const Rect& r, Vector2 p) {
        return {Mathf::InverseLerp(r.x, r.xMax(), p.x), Mathf::InverseLerp(r.y, r.yMax(), p.y)};
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

} // namespace engine
