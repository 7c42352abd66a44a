#pragma once
// The test track's lap timing: the checkpoint manager with its start volume and checkpoints,
// and the HUD label that shows the player's laps.
namespace engine { class GameObject; }
class BaseRacingLine;

namespace content {

constexpr int kTestTrackLaps = 3;
constexpr float kTestTrackStartAhead = 3.0f;   // the start volume's distance ahead of the spawn
constexpr float kTestTrackCheckpoints[] = {1.0f / 3.0f, 2.0f / 3.0f, 0.995f};

// A box under parent at the line's node at fraction t, spanning the track from wall to wall.
engine::GameObject* AddTrackBox(engine::GameObject* parent, BaseRacingLine& line, float t, const char* name);
// "CheckpointManager" for the track built under root, and the label "LapTimes".
void AddTestTrackLapTiming(engine::GameObject* root);

} // namespace content
