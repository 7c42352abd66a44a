#pragma once
// The players' rows: the name each posted, the game id a platform id is granted, and the
// totals folded from each player's journal (the reply record's JSON). Call inside
// Database::Write or Read.
#include <optional>
#include <string>

namespace devserver {

class Database;

std::optional<std::string> FindPlayerName(Database& db, const std::string& player);
bool PutPlayerName(Database& db, const std::string& player, const std::string& name);

std::optional<std::string> FindVerifiedId(Database& db, const std::string& platformId);
bool PutVerifiedId(Database& db, const std::string& platformId, const std::string& gameId);

std::optional<std::string> FindGameTotals(Database& db, const std::string& player);
bool PutGameTotals(Database& db, const std::string& player, const std::string& totalsJson);
// When the player's stored fuel last changed, epoch milliseconds; none for a row without one.
std::optional<long long> FindFuelChangeTime(Database& db, const std::string& player);
// Kept beside the totals (the row must exist).
bool PutFuelChangeTime(Database& db, const std::string& player, long long epochMs);

} // namespace devserver
