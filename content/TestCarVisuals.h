#pragma once
// The test car's visible parts and sounds: wheel pivots and meshes, suspension parts, a
// steering wheel, the exhaust flame "fire", the child source "Audio", the car sound with
// short silent clips, the pop sound, the grass switch, the turbo and volume controls.
namespace engine { class GameObject; }

namespace content {

void AddTestCarVisualsAndSound(engine::GameObject* car);

} // namespace content
