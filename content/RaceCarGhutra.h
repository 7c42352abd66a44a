#pragma once
// The race driver's head-cloth: its tail hangs out of the driver's window and streams back
// as the car speeds up.
namespace engine { class GameObject; }

namespace content {

// Gives a race car its head-cloth child "Ghutra" (drawn, no collider) with the clips
// "GhuthraIdle" and "Animated" and the GhutraAnimation that blends them by the car's speed.
engine::GameObject* AddRaceCarGhutra(engine::GameObject* car);

} // namespace content
