/*
 * Stores leaderboard pages and public profiles in SQL tables and builds the board reply from them.
 * PutScorePage takes a page apart into a header and boards, checks all of it in memory, and only
 * then writes it within one Write. ScorePage does the reverse within one Read, joining the header
 * with the best rows of each board. Scores go in and come out under the same current period, so
 * both sides must keep using the same constant.
 */
#include "tools/devserver/LeaderboardTables.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "tools/devserver/Database.h"

namespace devserver {

namespace {

using json = nlohmann::json;

// The contains test must come first: indexing a const object with a missing key is undefined in
// this library.
bool IsText(const json& row, const char* key) { return row.contains(key) && row[key].is_string(); }

// Five fields in total plus five found by name leaves no room for an unknown one. A score of 12
// passes; 12.5 or "12" makes the row invalid.
std::optional<ScoreRow> RowOf(const json& row) {
    if (!row.is_object() || row.size() != 5 || !IsText(row, "name") || !IsText(row, "guid") || !IsText(row, "facebookID") ||
        !IsText(row, "country_code") || !row.contains("score") || !row["score"].is_number_integer())
        return std::nullopt;
    return ScoreRow{row["name"].get<std::string>(), row["score"].get<long long>(), row["guid"].get<std::string>(),
                    row["facebookID"].get<std::string>(), row["country_code"].get<std::string>()};
}

// An empty array counts as a board without rows. An array holding something other than objects is
// no board and goes to the header, whereas objects with wrong fields still make a board, and
// PutScorePage then refuses the page.
bool IsBoard(const json& value) {
    if (!value.is_array()) return false;
    for (const auto& row : value)
        if (!row.is_object()) return false;
    return true;
}

// Adding a board that is already there succeeds without a change, so callers need not look first.
bool AddBoard(Database& db, const std::string& game, const std::string& board) {
    return db.Prepare("INSERT INTO boards (game, board) VALUES (?, ?) ON CONFLICT DO NOTHING").With(game, board).Run();
}

} // namespace

bool PutScorePage(Database& db, const std::string& game, const std::string& pageJson) {
    const json page = json::parse(pageJson, nullptr, false);
    if (!page.is_object()) return false;
    json header = json::object();
    std::vector<std::pair<std::string, std::vector<ScoreRow>>> boards;
    for (const auto& [key, value] : page.items()) {
        if (!IsBoard(value)) {
            header[key] = value;
            continue;
        }
        std::vector<ScoreRow> rows;
        std::set<std::string> players;
        for (const auto& item : value) {
            auto row = RowOf(item);
            // A player listed twice is refused here; otherwise the upsert in PutScore would
            // silently keep only the later row.
            if (!row || !players.insert(row->guid).second) return false;
            rows.push_back(std::move(*row));
        }
        boards.emplace_back(key, std::move(rows));
    }
    return db.Write([&] {
        // Once ok is false the remaining statements are skipped, and the false result goes back to
        // Write.
        bool ok = db.Prepare("DELETE FROM score_pages WHERE game = ?").With(game).Run() &&
                  db.Prepare("INSERT INTO score_pages (game, header) VALUES (?, ?)").With(game, header.dump()).Run();
        for (const auto& [board, rows] : boards) {
            // Needed although PutScore adds the board too: a board without rows would otherwise
            // vanish from the page.
            ok = ok && AddBoard(db, game, board);
            for (const auto& row : rows) ok = ok && PutScore(db, game, board, row);
        }
        return ok;
    });
}

bool HasScorePage(Database& db, const std::string& game) {
    return db.Prepare("SELECT 1 FROM score_pages WHERE game = ?").With(game).Step();
}

std::optional<std::string> ScorePage(Database& db, const std::string& game, std::size_t rowsPerBoard) {
    std::optional<std::string> out;
    db.Read([&] {
        auto head = db.Prepare("SELECT header FROM score_pages WHERE game = ?");
        // No row can mean no page or a failed query. The result stays empty either way, and ok()
        // tells Read which it was.
        if (!head.With(game).Step()) return head.ok();
        json page = json::parse(head.Text(0), nullptr, false);
        // An unreadable header costs only the header fields; the boards are still served.
        if (!page.is_object()) page = json::object();
        std::vector<std::string> boards;
        auto list = db.Prepare("SELECT board FROM boards WHERE game = ?");
        list.With(game);
        while (list.Step()) boards.push_back(list.Text(0));
        // Prepared once and bound again for each board. The rowid puts equal scores in the order
        // they were stored.
        auto rows = db.Prepare(
            "SELECT name, score, player, facebook_id, country_code FROM scores "
            "WHERE game = ? AND board = ? AND period = ? ORDER BY score DESC, rowid LIMIT ?");
        for (const auto& board : boards) {
            json& ranked = page[board] = json::array();
            rows.With(game, board, kCurrentPeriod, static_cast<long long>(rowsPerBoard));
            while (rows.Step())
                ranked.push_back({{"name", rows.Text(0)}, {"score", rows.Int(1)}, {"guid", rows.Text(2)},
                               {"facebookID", rows.Text(3)}, {"country_code", rows.Text(4)}});
            // The loop above ends both on the last row and on an error. Leaving here before out is
            // set keeps a half-read board from being served.
            if (!rows.ok()) return false;
        }
        out = page.dump();
        return list.ok();
    });
    return out;
}

// Stores one row for each player on a board in the current period. A new score replaces the old
// one even when it is lower: 700 after 900 leaves 700.
bool PutScore(Database& db, const std::string& game, const std::string& board, const ScoreRow& row) {
    return AddBoard(db, game, board) &&
           db.Prepare("INSERT INTO scores (game, board, period, player, name, score, facebook_id, country_code) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game, board, period, player) DO UPDATE SET "
                      "name = excluded.name, score = excluded.score, facebook_id = excluded.facebook_id, "
                      "country_code = excluded.country_code")
               .With(game, board, kCurrentPeriod, row.guid, row.name, row.score, row.facebookID, row.country_code)
               .Run();
}

// Gives nullopt for an unknown player and for a failed query alike.
std::optional<std::string> FindProfile(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT record FROM profiles WHERE player = ?");
    if (!q.With(player).Step()) return std::nullopt;
    return q.Text(0);
}

// Replaces the whole record; fields of the old one are not merged in.
bool PutProfile(Database& db, const std::string& player, const std::string& recordJson) {
    return db.Prepare("INSERT INTO profiles (player, record) VALUES (?, ?) ON CONFLICT (player) DO UPDATE SET record = excluded.record")
        .With(player, recordJson)
        .Run();
}

} // namespace devserver
