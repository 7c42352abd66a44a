#pragma once
// A half line: origin and unit direction.
#include "engine/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    void SetDirection(Vector3 d) { direction = d.normalized(); }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
