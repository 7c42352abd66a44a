/*
 * Turns a player id into the hexadecimal name of its avatar file and keeps the player_avatars rows
 * that link the two. A player's row can be looked up by player or by digest, so the picture page
 * can work from the digest alone.
 */
#include "tools/devserver/AvatarTables.h"

#include <openssl/evp.h>

#include "tools/devserver/Database.h"

namespace devserver {

std::string AvatarDigest(const std::string& player) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. A failure gives an empty text, which callers must test
    // before using it as a name.
    if (EVP_Digest(player.data(), player.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af". The 32 bytes of SHA-256 give the 64 digits
        // IsAvatarDigest asks for.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool IsAvatarDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> FindAvatar(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT file FROM player_avatars WHERE player = ?");
    if (!q.With(player).Step()) return std::nullopt;
    return q.Text(0);
}

bool PutAvatar(Database& db, const std::string& player, const std::string& digest) {
    return db
        .Prepare("INSERT INTO player_avatars (player, file) VALUES (?, ?) ON CONFLICT (player) DO UPDATE SET file = excluded.file")
        .With(player, digest)
        .Run();
}

bool AvatarExists(Database& db, const std::string& digest) {
    auto q = db.Prepare("SELECT 1 FROM player_avatars WHERE file = ?");
    return q.With(digest).Step();
}

} // namespace devserver
