#pragma once
// The online parts of the car templates, the computer-driver car of online races and the
// online race objects of the arena session scene.
namespace engine { class GameObject; }

namespace content {

// A network view on the car's network component, two "Projector_Dirt" projectors and "NOS".
void AddNetworkCarParts(engine::GameObject* car);
// "AICars/TestCar" (and its quality variants).
void RegisterNetworkCarContent();
// The race's computer cars (four start points; levels of 3, 4 and 4 cars), the start
// countdown with its two labels and the inactive connection-check label.
engine::GameObject* BuildOnlineRaceObjects();

} // namespace content
