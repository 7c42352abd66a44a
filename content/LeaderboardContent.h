#pragma once
// The leaderboard screen "DriftKingBoard", the profile popup "FriendsViewProfile", the
// competition board and their pictures (default face, flags, reward icons).
#include <string>
#include <vector>

#include "engine/Vector2.h"

namespace engine { class GameObject; }

namespace content {

void RegisterLeaderboardContent();
// The leaderboards entry: a click opens the board of the scene (garage or race) once.
void WireLeaderboardEntry(engine::GameObject* entry);

// The garage's weekly competition button (time left, badge) under top at pos, in keyboard order.
void BuildWeeklyButton(engine::GameObject* top, engine::Vector2 pos, int order);

// Flag codes that have a picture besides the default "ZD".
const std::vector<std::string>& LeaderboardFlagCodes();

} // namespace content
