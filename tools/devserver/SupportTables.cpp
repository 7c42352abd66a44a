/*
 * Stores the support chat as one row per message plus one delivered count per player. The id gives
 * the order, and a row's position in that order is what the delivered count is measured against.
 */
#include "tools/devserver/SupportTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

// Trims after inserting, so the new row is among those kept: with keep 500, the 501st message
// removes the player's lowest id. Other players' rows are not touched.
bool AddSupportMessage(Database& db, const SupportRow& row, std::size_t keep) {
    return db.Prepare("INSERT INTO support_messages (player, message, time, admin_name) VALUES (?, ?, ?, ?)")
               .With(row.player, row.message, row.time, row.adminName)
               .Run() &&
           db.Prepare("DELETE FROM support_messages WHERE player = ? AND id NOT IN "
                      "(SELECT id FROM support_messages WHERE player = ? ORDER BY id DESC LIMIT ?)")
               .With(row.player, row.player, static_cast<long long>(keep))
               .Run();
}

std::vector<SupportRow> SupportHistory(Database& db, const std::string& player) {
    std::vector<SupportRow> out;
    auto q = db.Prepare("SELECT player, message, time, admin_name FROM support_messages WHERE player = ? ORDER BY id");
    q.With(player);
    while (q.Step()) out.push_back({q.Text(0), q.Text(1), q.Int(2), q.Text(3)});
    return out;
}

// Replaces the count instead of adding to it, so callers pass the full total.
bool SetSupportDelivered(Database& db, const std::string& player, long long delivered) {
    return db.Prepare("INSERT INTO support_delivered (player, delivered) VALUES (?, ?) "
                      "ON CONFLICT(player) DO UPDATE SET delivered = excluded.delivered")
        .With(player, delivered)
        .Run();
}

// A player without a row has been sent nothing, hence 0.
long long SupportDelivered(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT delivered FROM support_delivered WHERE player = ?");
    q.With(player);
    return q.Step() ? q.Int(0) : 0;
}

} // namespace devserver
