/*
 * Stores the object's Rigidbody at start, then logs one error with itself as context.
 */
#include "car/vehicle/DriftBehaviour.h"

#include "core/Debug.h"
#include "engine/physics/Rigidbody.h"

void DriftBehaviour::OnStart() {
    rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    Debug::LogError("Is this used??", this);
}
