#pragma once
// What the stand-in answers about favourite replays: the top list of "get_top_replays.jsp"
// and the favourite fields of a player's info. Call inside Database::Read.
#include <string>

namespace devserver {

class Database;
class StateStore;

// {"replaies": [...], "error": ""}: at most limit favourites by likes, then date (newest first).
std::string TopReplaysReply(Database& db, const StateStore& files, const std::string& asker, int limit);

// The player's favourite for the player's info: its crc, its thumbnail in Base64 and its likes
// (0, "" and 0 without one).
struct FavouriteSummary {
    int replayHash = 0;
    std::string thumbnail;
    long long likes = 0;
};
FavouriteSummary FavouriteOf(Database& db, const StateStore& files, const std::string& user, const std::string& bundle);

} // namespace devserver
