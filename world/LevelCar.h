#pragma once
// How level objects recognise a car: the collider object named "carcolider" (any case)
// and the car control or network component on the collider's object or its parents.
namespace engine { class Collider; }
class CarControl;
class NetworkRigidbody;

namespace LevelCar {

bool IsCarCollider(const engine::Collider* collider);
// The CarControl on the collider's object or its parents, or null.
CarControl* CarOf(const engine::Collider* collider);
// The NetworkRigidbody on the collider's object or its parents, or null.
NetworkRigidbody* NetworkCarOf(const engine::Collider* collider);

} // namespace LevelCar
