/*
 * Stores and lists each player's text pairs in the backup_pairs table, where the player and the
 * key together identify a row.
 */
#include "tools/devserver/BackupTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

bool PutBackupPair(Database& db, const std::string& player, const std::string& key, const std::string& value) {
    return db
        .Prepare("INSERT INTO backup_pairs (player, key, value) VALUES (?, ?, ?) "
                 "ON CONFLICT (player, key) DO UPDATE SET value = excluded.value")
        .With(player, key, value)
        .Run();
}

std::vector<std::pair<std::string, std::string>> BackupPairs(Database& db, const std::string& player) {
    std::vector<std::pair<std::string, std::string>> out;
    // Saving a key again updates its row in place and keeps its rowid, so this order remains that
    // of the first saves.
    auto q = db.Prepare("SELECT key, value FROM backup_pairs WHERE player = ? ORDER BY rowid");
    q.With(player);
    while (q.Step()) out.emplace_back(q.Text(0), q.Text(1));
    return out;
}

} // namespace devserver
