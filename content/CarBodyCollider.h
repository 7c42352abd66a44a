#pragma once
// The session cars' body collider that level objects recognise: a child "Body" holding
// "CarColider", so the car is the collider's grandparent.
namespace engine { class GameObject; }

namespace content {

void AddCarBodyCollider(engine::GameObject* car);

} // namespace content
