/*
 * Keeps a running count per player and day in coin_video_days, and works out today's day number
 * for callers to pass in. No limit is applied here.
 */
#include "tools/devserver/PlayerVideoDays.h"

#include <chrono>

#include "tools/devserver/Database.h"

namespace devserver {

namespace {
constexpr long long kOleDayOfUnixEpoch = 25569;   // 1970-01-01 counted from 1899-12-30
}

int CoinVideosOn(Database& db, const std::string& player, long long day) {
    auto q = db.Prepare("SELECT count FROM coin_video_days WHERE player = ? AND day = ?");
    if (!q.With(player, day).Step()) return 0;
    return static_cast<int>(q.Int(0));
}

// With 3 stored, adding 2 leaves 5: the bare count is the stored value, excluded.count the new
// one.
bool AddCoinVideos(Database& db, const std::string& player, long long day, int count) {
    return db
        .Prepare("INSERT INTO coin_video_days (player, day, count) VALUES (?, ?, ?) "
                 "ON CONFLICT (player, day) DO UPDATE SET count = count + excluded.count")
        .With(player, day, count)
        .Run();
}

long long UtcOleDay() {
    // Whole days since 1970-01-01, so 1970-01-02 gives 1 + 25569 = 25570.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return days.time_since_epoch().count() + kOleDayOfUnixEpoch;
}

} // namespace devserver
