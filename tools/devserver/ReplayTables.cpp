#include "tools/devserver/ReplayTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

std::optional<std::string> FindSharedReplay(Database& db, const std::string& player, const std::string& crc) {
    auto q = db.Prepare("SELECT file FROM shared_replays WHERE player = ? AND crc = ?");
    if (!q.With(player, crc).Step()) return std::nullopt;
    return q.Text(0);
}

bool PutSharedReplay(Database& db, const std::string& player, const std::string& crc, const std::string& file) {
    return db
        .Prepare("INSERT INTO shared_replays (player, crc, file) VALUES (?, ?, ?) "
                 "ON CONFLICT (player, crc) DO UPDATE SET file = excluded.file")
        .With(player, crc, file)
        .Run();
}

} // namespace devserver
