#pragma once
// The leaderboard screen "DriftKingBoard", the profile popup "FriendsViewProfile", the
// competition board and their pictures (default face, flags, reward icons).
#include <string>
#include <vector>

namespace content {

void RegisterLeaderboardContent();

// Flag codes that have a picture besides the default "ZD".
const std::vector<std::string>& LeaderboardFlagCodes();

} // namespace content
