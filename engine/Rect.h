#pragma once
// Axis-aligned 2D rectangle by position (its minimum corner) and size.
#include "engine/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    void Set(float nx, float ny, float w, float h) { x = nx; y = ny; width = w; height = h; }

    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // The edges as stored: with a negative width xMax is below xMin.
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    void SetPosition(Vector2 p) { x = p.x; y = p.y; }
    void SetSize(Vector2 s) { width = s.x; height = s.y; }
    void SetCenter(Vector2 c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    // These keep the opposite edge where it is.
    void SetXMin(float v) { float oldMax = xMax(); x = v; width = oldMax - x; }
    void SetYMin(float v) { float oldMax = yMax(); y = v; height = oldMax - y; }
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }

    // Minimum edges inclusive, maximum edges exclusive.
    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // With allowInverse, a negative width or height counts as its mirrored rectangle.
    bool Contains(Vector2 point, bool allowInverse) const;
    bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    bool Overlaps(const Rect& other, bool allowInverse) const {
        return allowInverse ? Normalized(*this).Overlaps(Normalized(other)) : Overlaps(other);
    }
    // The same area with a non-negative width and height.
    static Rect Normalized(const Rect& r) {
        return MinMaxRect(Mathf::Min(r.x, r.xMax()), Mathf::Min(r.y, r.yMax()), Mathf::Max(r.x, r.xMax()),
                          Mathf::Max(r.y, r.yMax()));
    }

    static Vector2 NormalizedToPoint(const Rect& r, Vector2 normalized) {
        return {Mathf::Lerp(r.x, r.xMax(), normalized.x), Mathf::Lerp(r.y, r.yMax(), normalized.y)};
    }
    static Vector2 PointToNormalized(const Rect& r, Vector2 point) {
        return {Mathf::InverseLerp(r.x, r.xMax(), point.x), Mathf::InverseLerp(r.y, r.yMax(), point.y)};
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

inline bool Rect::Contains(Vector2 point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    // Mirrored: the stored minimum edge stays the inclusive one.
    const bool inX = width < 0.0f ? (point.x <= x && point.x > x + width) : (point.x >= x && point.x < x + width);
    const bool inY = height < 0.0f ? (point.y <= y && point.y > y + height) : (point.y >= y && point.y < y + height);
    return inX && inY;
}

} // namespace engine
