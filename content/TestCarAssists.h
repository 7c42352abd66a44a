#pragma once
// The test car's assists and handling presets.
//   assists: anti-roll bars on both axles' scripted wheels, the roll assist moving the
//            centre-of-mass marker, gravity with its constant force, the level box, the
//            wall-walk, air-time and wheelie counters and the axle objects;
//   presets: a physics controller with Drift and Noose numbers.
namespace engine { class GameObject; }

namespace content {

void AddTestCarAssists(engine::GameObject* car);
void AddTestCarPresets(engine::GameObject* car);

} // namespace content
