#pragma once
// The soccer arena's mark on the garage's soccer entry and its information page.
namespace engine {
class GameObject;
}

namespace content {

// A padlock on the soccer entry's tile (found under content), shown while the arena is not
// the player's (BuyArena).
void AddSoccerArenaLock(engine::GameObject* content);
// "SoccerArenaInfoPage": what the arena is for, and Close.
engine::GameObject* BuildSoccerArenaInfoPage();

} // namespace content
