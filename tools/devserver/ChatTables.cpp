/*
 * Stores and reads the channels' lines through prepared statements, with the row id standing for
 * arrival order.
 */
#include "tools/devserver/ChatTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

// Inserts first, then trims this channel alone: with keep 100, the 101st line pushes out the
// lowest id. A failed insert skips the trim and returns false.
bool AddChatLine(Database& db, const ChatLineRow& line, std::size_t keep) {
    return db.Prepare("INSERT INTO chat_lines (channel, code, payload, sender, time) VALUES (?, ?, ?, ?, ?)")
               .With(line.channel, line.code, line.payload, line.sender, line.time)
               .Run() &&
           db.Prepare("DELETE FROM chat_lines WHERE channel = ? AND id NOT IN "
                      "(SELECT id FROM chat_lines WHERE channel = ? ORDER BY id DESC LIMIT ?)")
               .With(line.channel, line.channel, static_cast<long long>(keep))
               .Run();
}

// Sorted by id, not time, so a clock set back cannot reorder lines.
std::vector<ChatLineRow> ChatHistory(Database& db, const std::string& channel) {
    std::vector<ChatLineRow> out;
    auto q = db.Prepare("SELECT channel, code, payload, sender, time FROM chat_lines WHERE channel = ? ORDER BY id");
    q.With(channel);
    while (q.Step()) out.push_back({q.Text(0), static_cast<int>(q.Int(1)), q.Text(2), q.Text(3), q.Int(4)});
    return out;
}

} // namespace devserver
