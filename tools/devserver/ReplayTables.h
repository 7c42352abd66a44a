#pragma once
// The shared replays' index: the file under "replays/" that holds the image a player shared
// with a crc. Call inside Database::Write or Read.
#include <optional>
#include <string>

namespace devserver {

class Database;

std::optional<std::string> FindSharedReplay(Database& db, const std::string& player, const std::string& crc);
bool PutSharedReplay(Database& db, const std::string& player, const std::string& crc, const std::string& file);

} // namespace devserver
