#include "engine/Bounds.h"

#include <algorithm>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    Vector3 mn = min(), mx = max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0.0f) return false;
    distance = tmin > 0.0f ? tmin : 0.0f;
    return true;
}

} // namespace engine
