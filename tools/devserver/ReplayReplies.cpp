/*
 * Turns favourite rows into what the game is sent: a JSON list of the top ones, or the summary of
 * one player's own. Both paths take their rows from the favourite tables and pass the stored
 * thumbnail name through the same reader, which gives Base64 text. The images are read while the
 * caller's database call is still open, one for each listed favourite.
 */
#include "tools/devserver/ReplayReplies.h"

#include <nlohmann/json.hpp>
#include <span>

#include "core/Base64Bytes.h"
#include "engine/AtomicFile.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/PlayerTables.h"
#include "tools/devserver/ReplayTables.h"
#include "tools/devserver/ReplayUploads.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

// An empty name and an unreadable file both give empty text, so a lost image does not drop its
// entry from the list.
std::string ThumbnailText(const StateStore& files, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (name.empty() || !engine::AtomicFile::ReadAll(files.PathOf(ReplayJournalFold::kFolder + name), bytes)) return "";
    return Base64Bytes::Encode(std::span<const std::uint8_t>(bytes));
}

// Tries the favourite's full player key first, then the bare user id; the name saved with the
// upload serves when neither has a non-empty one.
std::string OwnerName(Database& db, const FavouriteReplay& f) {
    for (const std::string& key : {f.player, f.userId})
        if (auto name = FindPlayerName(db, key); name && !name->empty()) return *name;
    return f.userName;
}

} // namespace

std::string TopReplaysReply(Database& db, const StateStore& files, const std::string& asker, int limit) {
    ordered list = ordered::array();
    for (const FavouriteReplay& f : TopFavourites(db, limit)) {
        ordered j;
        j["name"] = f.replayName;
        j["userName"] = OwnerName(db, f);
        j["userId"] = f.userId;
        j["likes"] = f.likes;
        j["replay_thumbnail"] = ThumbnailText(files, f.thumbnail);
        j["replay_hash"] = f.crc;
        j["replay_like"] = !asker.empty() && LikedBy(db, f.player, asker) ? 1 : 0;
        j["replayName"] = f.replayName;
        j["arenaName"] = f.arenaName;
        j["mode"] = f.mode;
        j["date"] = f.date;
        j["period"] = f.period;
        j["fileSize"] = f.fileSize;
        list.push_back(std::move(j));
    }
    ordered reply;
    reply["replaies"] = std::move(list);
    reply["error"] = "";
    // The replace handler swaps invalid UTF-8 in stored names for U+FFFD; the default handler
    // would throw and lose the whole list.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

FavouriteSummary FavouriteOf(Database& db, const StateStore& files, const std::string& user, const std::string& bundle) {
    FavouriteSummary summary;
    const auto favourite = FindFavourite(db, ReplayJournalFold::PlayerKey(user, bundle));
    if (!favourite) return summary;
    summary.replayHash = favourite->crc;
    summary.thumbnail = ThumbnailText(files, favourite->thumbnail);
    summary.likes = favourite->likes;
    return summary;
}

} // namespace devserver
