#pragma once
// What a development run adds to the races and the splash: the frame-rate label and the time
// since the start, the performance panel of every driving scene and the test track's terrain.
namespace engine { class GameObject; }

namespace content {

void BuildFrameRateLabel();
void BuildPerformancePanel();
void AddDecorativeTerrain(engine::GameObject* trackRoot);
// "Mobile/VertexLit", drawn like "Unlit/Texture", for the panel's material switch.
void RegisterDevShaders();

} // namespace content
