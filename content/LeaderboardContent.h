#pragma once
// The leaderboard screen "DriftKingBoard", the profile popup "FriendsViewProfile", the
// competition board and their pictures (default face, flags, reward icons).
#include <string>
#include <vector>

namespace engine { class GameObject; }

namespace content {

void RegisterLeaderboardContent();
// The garage's leaderboards entry: a click opens "DriftKingBoard" in place of any screen.
void WireLeaderboardEntry(engine::GameObject* entry);

// Flag codes that have a picture besides the default "ZD".
const std::vector<std::string>& LeaderboardFlagCodes();

} // namespace content
