#pragma once
// Session content: the scene "SessionArena" (the test arena with "MAIN", "MinObj", "MaxObj"
// and "centerSpawn") and the templates a session makes: "GoalSound", "PlayerName", the car
// "Dodge_Challenger" ("_MED", "_LOW") and the ball "SoccerBall" ("_MED", "_LOW").
namespace engine { class GameObject; }

namespace content {

// The session object "MAIN" with its session and input relay, and the arena corners.
engine::GameObject* BuildSessionObjects();
void RegisterSessionContent();

} // namespace content
