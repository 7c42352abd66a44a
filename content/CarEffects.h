#pragma once
// Car-mounted effects content: the templates "CarFlames" (a chain of ten flat additive flame
// pieces) and "AirBlast" (a one-shot particle burst), the effects a car carries (underside
// sparks, wheel flame creators, jump effect, horn, lights, distance detail, tyre props) and
// a ramp for the test arena.
namespace engine { class GameObject; class Transform; }

namespace content {

constexpr int kCarFlamePieces = 10;

// Adds the effects to a car built by BuildTestCar, reusing the children it already has
// ("Jumper", "ppname", "ppteam", "Startupobjects"); a second call adds nothing.
void AddCarEffects(engine::GameObject* car);
// A ramp rising along +z from the arena floor: 8 m long, 1.2 m high at its end.
engine::GameObject* AddTestRamp(engine::Transform* parent);
void RegisterCarEffects();

} // namespace content
