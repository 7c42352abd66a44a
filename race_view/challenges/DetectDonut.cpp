/*
 * Looks up what the donut score needs at start, records how the car was spinning then, and adds
 * rotations into a total on request.
 */
#include "race_view/challenges/DetectDonut.h"

#include <cstdlib>

#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

engine::Rigidbody* DetectDonut::rigidbody() {
    if (!rigidbody_) rigidbody_ = GetComponent<engine::Rigidbody>();
    return rigidbody_.get();
}

void DetectDonut::OnStart() {
    main = engine::GameObject::Find("MAIN");
    carControl = GetComponent<CarControl>();
    if (engine::Rigidbody* body = rigidbody()) {
        const engine::Vector3 w = body->angularVelocity();
        ln = w.magnitude();
        // The dot product with the unit axis runs from -1 to 1: flat spins give either end, pure
        // rolling gives 0. A still car skips the division by zero.
        dt = ln > 0.0f ? engine::Vector3::Dot(w / ln, transform()->up()) : 0.0f;
    }
}

std::int32_t DetectDonut::getFinalScore() {
    if (currentRotation != 0) totalRotation += std::abs(currentRotation);
    return totalRotation;
}

void DetectDonut::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carControl);
    map.Remap(main);
    map.Remap(rigidbody_);
}
