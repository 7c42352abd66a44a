#pragma once
// The soccer arena: a walled, roofed pitch with two goals (four in the capture variant),
// their triggers, boards, effects and crowd, the goal marker, wall hit effects, entrances,
// the ball cannons, a party-ball spawn point and the goal explosion. Scenes "SoccerDrift",
// "SoccerDrift_Night" and "SoccerDrift_CTF".
namespace engine { class GameObject; }

namespace content {

// Sizes the soccer AI measures the pitch by.
constexpr float kPitchWidth = 120.0f;    // along x
constexpr float kPitchLength = 180.0f;   // along z; the goal lines at z = +-90
constexpr float kPitchHeight = 30.0f;    // the ceiling
constexpr float kGoalWidth = 20.0f;
constexpr float kGoalHeight = 8.0f;
constexpr float kGoalDepth = 8.0f;
constexpr float kBallRadius = 2.0f;
constexpr float kBallMass = 30.0f;

// Walls, ceiling (and the floor when asked), with a mouth and a box per goal.
void BuildSoccerPitch(bool capture = false, bool withFloor = true);
// The goals: red Id 0 at z -90, blue Id 1 at z +90 (capture: two per end, Ids 0 to 3), each
// at the middle of its mouth at ball-centre height with its trigger box behind the line,
// and "ReplayCamera".
void BuildSoccerArenaGoals(bool capture = false);
// Goal marker, entrances, game controller, cannons, party-ball spawn point, explosion.
void BuildSoccerArenaExtras();
// The ball's soccer dress: trails under "Wind" with its sound, a "glow" renderer, a
// shadow, the bouncer, its network view; radius 2 m and 30 kg.
void DressSoccerBall(engine::GameObject* ball);
// The car's jump effect: a "Jumper" child with its heat wave.
void AddJumper(engine::GameObject* car);
void RegisterSoccerArena();

} // namespace content
