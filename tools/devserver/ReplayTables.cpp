/*
 * Keeps a file name for each player and crc, and one favourite for each player, using SQL upserts
 * so that storing again replaces the row. Likes sit in a table of their own and are counted by a
 * subquery whenever a favourite is read. Dates pass through text in both directions. No function
 * here opens a transaction, so a caller can group several calls into one.
 */
#include "tools/devserver/ReplayTables.h"

#include <charconv>
#include <cmath>

#include "tools/devserver/Database.h"

namespace devserver {

namespace {

// Writes the shortest text that reads back as the same double; that is at most 24 characters, so
// the buffer cannot run out. NaN and infinity become 0.
std::string DateText(double date) {
    if (!std::isfinite(date)) date = 0.0;
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, date).ptr;
    return std::string(text, end);
}

// Takes the leading number and ignores what follows it; text without a number, or with one out of
// range or not finite, gives 0.
double DateOf(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// RowOf reads these by position and TopFavourites sorts by the 13th, the like count, so moving or
// adding a column means changing both. The queries must alias the table as f.
constexpr const char* kColumns =
    "f.player, f.user_id, f.crc, f.file, f.thumbnail, f.replay_name, f.arena_name, f.mode, f.date, f.period, "
    "f.file_size, f.user_name, (SELECT COUNT(*) FROM replay_likes l WHERE l.favourite = f.player)";

FavouriteReplay RowOf(const Query& q) {
    FavouriteReplay f;
    f.player = q.Text(0);
    f.userId = q.Text(1);
    f.crc = static_cast<int>(q.Int(2));
    f.file = q.Text(3);
    f.thumbnail = q.Text(4);
    f.replayName = q.Text(5);
    f.arenaName = q.Text(6);
    f.mode = q.Text(7);
    f.date = DateOf(q.Text(8));
    f.period = static_cast<int>(q.Int(9));
    f.fileSize = q.Int(10);
    f.userName = q.Text(11);
    f.likes = q.Int(12);
    return f;
}

} // namespace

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

bool RemoveSharedReplay(Database& db, const std::string& player, const std::string& crc) {
    return db.Prepare("DELETE FROM shared_replays WHERE player = ? AND crc = ?").With(player, crc).Run();
}

std::optional<FavouriteReplay> FindFavourite(Database& db, const std::string& player) {
    const std::string sql = std::string("SELECT ") + kColumns + " FROM favourite_replays f WHERE f.player = ?";
    auto q = db.Prepare(sql.c_str());
    if (!q.With(player).Step()) return std::nullopt;
    return RowOf(q);
}

// Likes belong to one crc: a different crc clears them first, while storing the same one again
// keeps them. The uploaded number is one above the highest so far, on an update too, so a replaced
// favourite counts as the newest.
bool PutFavourite(Database& db, const FavouriteReplay& f) {
    const auto old = FindFavourite(db, f.player);
    if (old && old->crc != f.crc && !db.Prepare("DELETE FROM replay_likes WHERE favourite = ?").With(f.player).Run())
        return false;
    return db
        .Prepare("INSERT INTO favourite_replays (player, user_id, crc, file, thumbnail, replay_name, arena_name, mode, date, "
                 "period, file_size, user_name, uploaded) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "(SELECT COALESCE(MAX(uploaded), 0) + 1 FROM favourite_replays)) "
                 "ON CONFLICT (player) DO UPDATE SET user_id = excluded.user_id, crc = excluded.crc, file = excluded.file, "
                 "thumbnail = excluded.thumbnail, replay_name = excluded.replay_name, arena_name = excluded.arena_name, "
                 "mode = excluded.mode, date = excluded.date, period = excluded.period, file_size = excluded.file_size, "
                 "user_name = excluded.user_name, uploaded = excluded.uploaded")
        .With(f.player, f.userId, static_cast<long long>(f.crc), f.file, f.thumbnail, f.replayName, f.arenaName, f.mode,
              DateText(f.date), static_cast<long long>(f.period), f.fileSize, f.userName)
        .Run();
}

// The SELECT yields no row when the player has no favourite or its crc is another, and OR IGNORE
// drops a repeated like. Neither is an error, so true does not mean that a like was added.
bool AddReplayLike(Database& db, const std::string& player, int crc, const std::string& liker) {
    return db
        .Prepare("INSERT OR IGNORE INTO replay_likes (favourite, liker) "
                 "SELECT player, ? FROM favourite_replays WHERE player = ? AND crc = ?")
        .With(liker, player, static_cast<long long>(crc))
        .Run();
}

bool LikedBy(Database& db, const std::string& player, const std::string& liker) {
    return db.Prepare("SELECT 1 FROM replay_likes WHERE favourite = ? AND liker = ?").With(player, liker).Step();
}

std::vector<FavouriteReplay> TopFavourites(Database& db, int limit) {
    // The date column holds text, which in descending order would put "9" before "10"; the cast
    // compares numbers. The upload number settles equal likes and dates.
    const std::string sql = std::string("SELECT ") + kColumns +
                            " FROM favourite_replays f ORDER BY 13 DESC, CAST(f.date AS REAL) DESC, f.uploaded DESC LIMIT ?";
    auto q = db.Prepare(sql.c_str());
    q.With(static_cast<long long>(limit));
    std::vector<FavouriteReplay> list;
    while (q.Step()) list.push_back(RowOf(q));
    return list;
}

} // namespace devserver
