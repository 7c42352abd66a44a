#pragma once
// One hit of a ray, sphere cast or line test.
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;             // reads null once the collider is destroyed
    int triangleIndex = -1;             // for mesh colliders

    Rigidbody* rigidbody() const;       // the collider's attached body
    Transform* transform() const;       // the body's transform, else the collider's
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

} // namespace engine
