#pragma once
// The soccer arena's team start places and its match length.
namespace engine { class GameObject; }

namespace content {

// Match length of a soccer arena session (seconds).
constexpr float kSoccerMatchTime = 300.0f;

// "SpawningSystem" with two sets of three red and three blue spawns, each side in its own
// half facing the other goal; the session on `main` gets the match length.
void BuildSoccerArenaSpawns(engine::GameObject* main);

} // namespace content
