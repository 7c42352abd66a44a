#pragma once
// What a contact callback receives: the other collider and the contact points of this step.
#include <vector>

#include "engine/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;                 // points from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;        // negative while penetrating
};

// Seen from one side of the contact; valid during the callback only.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // its body, null when it is static
    GameObject* gameObject = nullptr;   // its object
    Transform* transform = nullptr;
    Vector3 relativeVelocity;           // this body's velocity minus the other's, at the centre of the contacts
    Vector3 impulse;                    // total impulse the solver applied to this side
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

} // namespace engine
