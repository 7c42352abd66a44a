#pragma once
// The soccer arena: the session scene with a red and a blue goal (freeze points and boards)
// and the goal-replay camera; its capture variant has four goals. Scenes "SoccerArena" and
// "SoccerArenaCapture".
namespace engine { class GameObject; }

namespace content {

// The goals (red Id 0 at the south end, blue Id 1 at the north end; in the capture variant
// also red Id 2 in the west and blue Id 3 in the east) and "ReplayCamera".
void BuildSoccerArenaGoals(bool capture = false);
// The ball's soccer dress: trails under "Wind", a "glow" renderer.
void DressSoccerBall(engine::GameObject* ball);
// The car's jump effect: a "Jumper" child with its heat wave.
void AddJumper(engine::GameObject* car);
void RegisterSoccerArena();

} // namespace content
