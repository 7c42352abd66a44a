#pragma once
// Keeps the car inside the level box of the session's two corner markers: a car past a
// face by more than the threshold is put back inside by the push offset.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Rigidbody; }

// The position moved back inside [min, max] on each axis; false when nothing changed.
bool KeepInsideBox(engine::Vector3& position, engine::Vector3 min, engine::Vector3 max, float threshold, float pushOffset);

class PreventBelowGround : public engine::Behaviour {
public:
    float pushOffset = 0.4f;
    float threshould = 0.1f;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> minObj;
    engine::Ref<engine::GameObject> maxObj;

    void OnStart() override;
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void FindCorners();
};
