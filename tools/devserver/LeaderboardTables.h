#pragma once
// The leaderboards' rows: per game (this one, "", or a sibling's bundle) a page header (the
// reply's fields other than boards), its boards, and scores keyed by board, period and
// player; and the public profiles by player id. Call inside Database::Write or Read.
#include <cstddef>
#include <optional>
#include <string>

namespace devserver {

class Database;

struct ScoreRow {
    std::string name;
    long long score = 0;
    std::string guid;          // the player
    std::string facebookID;
    std::string country_code;
};

// The sibling game's page (its bundle); this game's is "".
inline const std::string kSiblingScoresGame = "com.tavrosk.helvane";
// The current period's scores; no other period is served yet.
inline const std::string kCurrentPeriod;
constexpr std::size_t kBoardPageRows = 100;   // rows of each board in a page, best first

// Replaces the game's page with one in the board reply's JSON form: arrays of objects are
// boards whose rows have exactly the five row fields (one per player), anything else is
// the header. False, nothing changed, when the text is not of that form.
bool PutScorePage(Database& db, const std::string& game, const std::string& pageJson);
bool HasScorePage(Database& db, const std::string& game);
// The reply: the header with each board's best rows (ties in the order they were stored).
std::optional<std::string> ScorePage(Database& db, const std::string& game, std::size_t rowsPerBoard = kBoardPageRows);
// A score on a board of the game's page (the board is added when new).
bool PutScore(Database& db, const std::string& game, const std::string& board, const ScoreRow& row);

std::optional<std::string> FindProfile(Database& db, const std::string& player);
// recordJson is a JSON object.
bool PutProfile(Database& db, const std::string& player, const std::string& recordJson);

} // namespace devserver
