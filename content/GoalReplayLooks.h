#pragma once
// What the player sees of a goal replay: the shutter's two doors closing over the screen and
// opening on the replay, with the goal's face in the team's colour; and over the replay a
// "Replay" banner and the skip button, each on an interface root of its own.
namespace engine {
class AnimationClip;
class GameObject;
} // namespace engine

namespace content {

// Seconds of the shutter's clip: closed from kShutterClosedAt, open again by kShutterOpenAt.
constexpr float kShutterClosedAt = 0.3f;
constexpr float kShutterOpenAt = 1.0f;

// The shutter root's camera, doors and faces; the doors' movement goes into its clip.
void DressReplayShutter(engine::GameObject* root, engine::AnimationClip& clip);
// Under the replay session: the banner, and the skip button moved there and drawn.
void DressGoalReplayPanel(engine::GameObject* replaySession, engine::GameObject* skip);

} // namespace content
