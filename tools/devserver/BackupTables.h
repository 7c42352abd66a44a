#pragma once
// The customisation backup's rows: text pairs per player, listed in the order each key was
// first saved. Call inside Database::Write or Read.
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class Database;

// A key saved again keeps its place and takes the new value.
bool PutBackupPair(Database& db, const std::string& player, const std::string& key, const std::string& value);
std::vector<std::pair<std::string, std::string>> BackupPairs(Database& db, const std::string& player);

} // namespace devserver
