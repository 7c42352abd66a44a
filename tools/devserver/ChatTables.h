#pragma once
// The chat stand-in's rows: each public channel's last lines (payload code, Base64 payload,
// the sender the connection proved), oldest first. Call inside Database::Write or Read.
#include <cstddef>
#include <string>
#include <vector>

namespace devserver {

class Database;

struct ChatLineRow {
    std::string channel;
    int code = 0;
    std::string payload;   // Base64
    std::string sender;
    long long time = 0;    // epoch milliseconds
};

inline constexpr std::size_t kChatHistoryKept = 100;

// Adds the line and drops the channel's oldest beyond keep.
bool AddChatLine(Database& db, const ChatLineRow& line, std::size_t keep = kChatHistoryKept);
std::vector<ChatLineRow> ChatHistory(Database& db, const std::string& channel);

} // namespace devserver
