#pragma once
// Base of the Catmull-Rom splines over control-point arrays. A path p[0..n-1] gets the
// control points p[n-1], p[0..n-1], p[0], p[1] when closed, and reflected end points
// 2p[0]-p[1], p[0..n-1], 2p[n-1]-p[n-2] when open.
#include <vector>

template <class T>
class AbstractSpline {
public:
    static constexpr int DEFAULT_SUBDIVISIONS = 20;

    virtual ~AbstractSpline() = default;
    virtual std::vector<T> GenerateControlPoints(const std::vector<T>& path, bool closedPath) const = 0;
    virtual float GetDistance(const std::vector<T>& controlPoints, bool closedPath, float t1, float t2,
                              int subdivisions) const = 0;
    virtual T Interpolate(const std::vector<T>& controlPoints, bool closedPath, float t) const = 0;

    float GetDistance(const std::vector<T>& controlPoints, bool closedPath, float t1, float t2) const {
        return GetDistance(controlPoints, closedPath, t1, t2, DEFAULT_SUBDIVISIONS);
    }

protected:
    // Shared by every spline and by the angle interpolation.
    template <class V>
    static std::vector<V> MakeControlPoints(const std::vector<V>& path, bool closedPath) {
        const std::size_t n = path.size();
        std::vector<V> cp;
        if (n == 0) return cp;
        cp.reserve(n + 3);
        if (closedPath) {
            cp.push_back(path[n - 1]);
            for (const V& v : path) cp.push_back(v);
            cp.push_back(path[0]);
            cp.push_back(path[n > 1 ? 1 : 0]);
        } else {
            const V& second = path[n > 1 ? 1 : 0];
            const V& beforeLast = path[n > 1 ? n - 2 : 0];
            cp.push_back(path[0] * 2 - second);
            for (const V& v : path) cp.push_back(v);
            cp.push_back(path[n - 1] * 2 - beforeLast);
        }
        return cp;
    }
};
