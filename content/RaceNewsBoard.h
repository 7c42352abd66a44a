#pragma once
// A news board beside the test track's start: the race ticker's lines on a board the chase
// camera sees at the start.

namespace engine {
class GameObject;
struct Vector3;
struct Quaternion;
}

namespace content {

// Builds the board under root, ahead of the start at start heading the car's way.
engine::GameObject* AddRaceNewsBoard(engine::GameObject* root, const engine::Vector3& start,
                                     const engine::Quaternion& heading);

} // namespace content
