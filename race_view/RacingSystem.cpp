/*
 * Advances the race clock and measures the player car's speed once a frame, as long as a car has
 * been set through CarObject.
 */
#include "race_view/RacingSystem.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/physics/Rigidbody.h"

void RacingSystem::CarObject(engine::GameObject* car) { car_ = car; }

void RacingSystem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(car_);
    for (auto& ai : aiCars) map.Remap(ai);
}

void RacingSystem::OnFrame() {
    engine::GameObject* car = car_.get();
    if (!car) return;
    raceTime += engine::Time::deltaTime();
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        // The vertical part of the velocity is left out, so a fall adds no speed. 3 m/s forward
        // and 4 m/s sideways make 5 m/s, or 18 km/h.
        const engine::Vector3 v = body->velocity();
        const engine::Vector2 planar{engine::Vector3::Dot(v, car->transform()->forward()),
                                     engine::Vector3::Dot(v, car->transform()->right())};
        carSpeed = planar.magnitude() * 3.6f;
    }
}
