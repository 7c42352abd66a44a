/*
 * Finds the car control at creation and the body on first use, for derived drivers that write the
 * inputs.
 */
#include "car/vehicle/CarExternalInput.h"

#include "car/vehicle/UlvekCarControl.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

engine::Rigidbody* CarExternalInput::rigidbody() {
    if (!rigidbody_) rigidbody_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return rigidbody_.get();
}

void CarExternalInput::OnCreate() { m_CarControl = engine::Ref<UlvekCarControl>(GetComponent<UlvekCarControl>()); }

void CarExternalInput::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(m_CarControl);
    // Dropped, not remapped, so a copy looks up its own body.
    rigidbody_.Reset();
}
