#pragma once
// The support stand-in's rows: each player's messages and answers, oldest first, and how many
// of them the player's client has been sent. Call inside Database::Write or Read.
#include <cstddef>
#include <string>
#include <vector>

namespace devserver {

class Database;

struct SupportRow {
    std::string player;
    std::string message;
    long long time = 0;       // epoch milliseconds
    std::string adminName;    // empty for the player's own message
};

inline constexpr std::size_t kSupportHistoryKept = 500;

// Adds the message and drops the player's oldest beyond keep.
bool AddSupportMessage(Database& db, const SupportRow& row, std::size_t keep = kSupportHistoryKept);
std::vector<SupportRow> SupportHistory(Database& db, const std::string& player);
bool SetSupportDelivered(Database& db, const std::string& player, long long delivered);
long long SupportDelivered(Database& db, const std::string& player);

} // namespace devserver
