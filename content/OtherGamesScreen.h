#pragma once
// The "OtherGames" screen pushed from the tell-a-friend panel, and the panel's button to it.

#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace content {

// Registers the template "OtherGames".
void RegisterOtherGamesScreen();
// The panel's "MoreGamesButton", and the garage's list download beside it.
void BuildMoreGamesEntry(engine::GameObject* panel, engine::Vector2 at, engine::Vector2 size, int depth, int order);

} // namespace content
