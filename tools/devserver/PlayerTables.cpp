/*
 * Reads and writes single rows by key, with the values bound to prepared statements. The text
 * lookups share One, and the Put functions insert a row or update the existing one in one
 * statement, except PutFuelChangeTime, which just updates. Totals and fuel time share a
 * game_totals row, so the totals have to be stored first.
 */
#include "tools/devserver/PlayerTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

namespace {
// Gives the first column of the first row, or nullopt without a row. A stored empty text comes
// back as empty text, so a caller that treats it as absent must test for it.
std::optional<std::string> One(Database& db, const char* sql, const std::string& key) {
    auto q = db.Prepare(sql);
    if (!q.With(key).Step()) return std::nullopt;
    return q.Text(0);
}
} // namespace

std::optional<std::string> FindPlayerName(Database& db, const std::string& player) {
    return One(db, "SELECT name FROM player_names WHERE player = ?", player);
}

bool PutPlayerName(Database& db, const std::string& player, const std::string& name) {
    return db.Prepare("INSERT INTO player_names (player, name) VALUES (?, ?) ON CONFLICT (player) DO UPDATE SET name = excluded.name")
        .With(player, name)
        .Run();
}

std::optional<std::string> FindVerifiedId(Database& db, const std::string& platformId) {
    return One(db, "SELECT game_id FROM verified_ids WHERE platform_id = ?", platformId);
}

bool PutVerifiedId(Database& db, const std::string& platformId, const std::string& gameId) {
    return db
        .Prepare("INSERT INTO verified_ids (platform_id, game_id) VALUES (?, ?) "
                 "ON CONFLICT (platform_id) DO UPDATE SET game_id = excluded.game_id")
        .With(platformId, gameId)
        .Run();
}

std::optional<std::string> FindGameTotals(Database& db, const std::string& player) {
    return One(db, "SELECT totals FROM game_totals WHERE player = ?", player);
}

// The conflict clause sets totals alone, so an existing row keeps its fuel_changed_ms.
bool PutGameTotals(Database& db, const std::string& player, const std::string& totalsJson) {
    return db
        .Prepare("INSERT INTO game_totals (player, totals) VALUES (?, ?) ON CONFLICT (player) DO UPDATE SET totals = excluded.totals")
        .With(player, totalsJson)
        .Run();
}

std::optional<long long> FindFuelChangeTime(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT fuel_changed_ms FROM game_totals WHERE player = ?");
    // Step comes first, as there is no column to test before a row is fetched.
    if (!q.With(player).Step() || q.IsNull(0)) return std::nullopt;
    return q.Int(0);
}

bool PutFuelChangeTime(Database& db, const std::string& player, long long epochMs) {
    // The time binds before the player, in placeholder order. With no matching row the UPDATE
    // changes nothing.
    return db.Prepare("UPDATE game_totals SET fuel_changed_ms = ? WHERE player = ?").With(epochMs, player).Run();
}

} // namespace devserver
