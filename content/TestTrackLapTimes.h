#pragma once
// The test track's lap timing: the checkpoint manager with its start volume and checkpoints,
// and the HUD label that shows the player's laps.
namespace engine { class GameObject; }
class BaseRacingLine;

namespace content {

constexpr int kTestTrackLaps = 3;
// The start volume's distance ahead of the spawn: about 3 m ahead of a car's nose, so a car
// on the spawn is outside it and starts its race by driving in.
constexpr float kTestTrackStartAhead = 6.0f;
constexpr float kTestTrackCheckpoints[] = {1.0f / 3.0f, 2.0f / 3.0f, 0.995f};

// A box under parent at the line's node at fraction t, spanning the track from wall to wall.
engine::GameObject* AddTrackBox(engine::GameObject* parent, BaseRacingLine& line, float t, const char* name);
// "CheckpointManager" for the test track, and the label "LapTimes".
void AddTestTrackLapTiming();

} // namespace content
