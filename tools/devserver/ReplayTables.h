#pragma once
// The shared replays' index (the file under "replays/" that holds the image a player shared
// with a crc) and each player's favourite replay with its likes. Call inside Database::Write
// or Read.
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;

std::optional<std::string> FindSharedReplay(Database& db, const std::string& player, const std::string& crc);
bool PutSharedReplay(Database& db, const std::string& player, const std::string& crc, const std::string& file);
bool RemoveSharedReplay(Database& db, const std::string& player, const std::string& crc);

// A player's favourite: player is the shared replays' key (user + "_#$_" + bundle).
struct FavouriteReplay {
    std::string player;
    std::string userId;
    int crc = 0;
    std::string file;        // names under "replays/"
    std::string thumbnail;
    std::string replayName;
    std::string arenaName;
    std::string mode;
    double date = 0.0;
    int period = 0;
    long long fileSize = 0;  // bytes
    std::string userName;
    long long likes = 0;     // read only
};

std::optional<FavouriteReplay> FindFavourite(Database& db, const std::string& player);
// Stores the player's favourite in place of an older one; a new crc starts without likes.
bool PutFavourite(Database& db, const FavouriteReplay& favourite);
// The liker's like of the player's favourite of that crc, once; an unknown one changes nothing.
bool AddReplayLike(Database& db, const std::string& player, int crc, const std::string& liker);
bool LikedBy(Database& db, const std::string& player, const std::string& liker);
// At most limit favourites, most liked first, then the newest upload.
std::vector<FavouriteReplay> TopFavourites(Database& db, int limit);

} // namespace devserver
