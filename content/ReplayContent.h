#pragma once
// What goal replays need of content: the template "ReplaySession" (a replay session with its
// panel), the shutter "prefs/UI Root (2D) (Shutter_Replay)" and, in a ball scene, the main
// camera, the replay camera's camera and its box.
class ReplayCamera;
namespace engine { class GameObject; }

namespace content {

// Times of the shutter clip's events (seconds).
constexpr float kShutterCloseAt = 0.3f;
constexpr float kShutterReplayAt = 0.5f;
constexpr float kShutterEndAt = 1.1f;

void RegisterReplayContent();
// The full-replay player: controls, play and pause, six speed buttons ("icon", "highlight"),
// the slider, the like button and an inactive goal marker.
engine::GameObject* MakeFullReplayGUI();
// "ReplayCamera": the replay camera with its camera, disabled until a replay.
ReplayCamera* BuildReplayCamera();
// The replay camera's box "MinObj_Replay", "MaxObj_Replay". The main camera the replay turns
// off is the chase camera (the session finds it when the scene has no "MainCamera").
void BuildReplayObjects();

} // namespace content
