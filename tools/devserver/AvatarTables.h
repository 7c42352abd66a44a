#pragma once
// The players' uploaded avatars: each player's picture file is named by a digest of the
// player id (never the id itself), and the player -> file row says it exists. Call inside
// Database::Write or Read.
#include <optional>
#include <string>

namespace devserver {

class Database;

// The lower-case hexadecimal SHA-256 of the player id: the file's name and the picture
// page's id.
std::string AvatarDigest(const std::string& player);
// True for a text that could be a digest (64 lower-case hexadecimal digits).
bool IsAvatarDigest(const std::string& text);

std::optional<std::string> FindAvatar(Database& db, const std::string& player);
bool PutAvatar(Database& db, const std::string& player, const std::string& digest);
// Whether some player's row names this digest.
bool AvatarExists(Database& db, const std::string& digest);

} // namespace devserver
