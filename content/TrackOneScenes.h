#pragma once
// The classic scenes: the car selection "CarSelection" (one car at a time, "Change",
// "Race") and its race "track1" on the test circuit with the race HUD and the minimap camera.
namespace engine { class GameObject; }

namespace content {

// The garage's "Classic" button, loading the classic selection.
void BuildClassicButton(engine::GameObject* content, int order);
void RegisterClassicScenes();

} // namespace content
