#pragma once
// Vector mirroring and clamping of the in-house library.
#include "engine/Vector3.h"

namespace QVStandardExt {

class MATHUTILES {
public:
    // Reflection of p in the plane through the origin with unit normal n.
    static engine::Vector3 MirrorPos(engine::Vector3 p, engine::Vector3 n) {
        return p - 2 * engine::Vector3::Dot(p, n) * n;
    }
    static engine::Vector3 MirrorVector(engine::Vector3 d, engine::Vector3 n) {
        return d - 2 * engine::Vector3::Dot(d, n) * n;
    }
    // Per component; the minimum is tested first, so with min > max anything not below
    // min yields max.
    static engine::Vector3 Clamp(engine::Vector3 v, engine::Vector3 min, engine::Vector3 max) {
        return {ClampOne(v.x, min.x, max.x), ClampOne(v.y, min.y, max.y), ClampOne(v.z, min.z, max.z)};
    }
    template <class T>
    static T Clamp(const T& value, const T& min, const T& max) {
        if (value < min) return min;
        if (value <= max) return value;
        return max;
    }

private:
    static float ClampOne(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
};

} // namespace QVStandardExt
