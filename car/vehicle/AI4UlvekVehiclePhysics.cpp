/*
 * Asks the racing AI for inputs on each physics step and passes them to the car control, provided
 * applyInput is set and a control exists.
 */
#include "car/vehicle/AI4UlvekVehiclePhysics.h"

#include <limits>
#include <utility>

#include "car/vehicle/UlvekCarControl.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

void AI4UlvekVehiclePhysics::OnCreate() {
    CarExternalInput::OnCreate();
    p = ProRacingAI::InputParameters{};
    AI.Init(rigidbody());
}

void AI4UlvekVehiclePhysics::OnPhysicsStep() {
    AI.GetInput(p);
    UlvekCarControl* control = m_CarControl.get();
    if (!applyInput || !control) return;
    engine::Rigidbody* body = rigidbody();
    // The gear is chosen only below speed 1 and kept above it; equal pedals, even both at zero,
    // give reverse.
    if (body && body->velocity().magnitude() < 1.0f)
        control->gearInput = p.throttle - p.brake > std::numeric_limits<float>::denorm_min() ? 1 : -1;
    // In reverse the pedals trade places: at a standstill, throttle 0 and brake 0.8 choose gear -1
    // and reach the car as motor 0.8 and brake 0.
    if (control->gearInput < 0) std::swap(p.throttle, p.brake);
    control->steerInput = p.steering;
    control->motorInput = p.throttle;
    control->brakeInput = p.brake;
    control->handbrakeInput = p.handBreak;
}

void AI4UlvekVehiclePhysics::RemapReferences(const engine::ReferenceMap& map) {
    CarExternalInput::RemapReferences(map);
    map.Remap(AI.transform);
    map.Remap(AI.rigidbody);
}
