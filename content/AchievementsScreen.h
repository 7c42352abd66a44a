#pragma once
// The games platform's achievements screen in the game's own looks: a popup listing each
// achievement's latest progress, closed by its button or when the platform closes it.

namespace content {

void RegisterAchievementsScreen();

} // namespace content
