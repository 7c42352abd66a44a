#pragma once
// Coin videos per player and UTC day (an OLE-automation day number), so the day's limit holds
// across uploads and restarts. Call inside Database::Write or Read.
#include <string>

namespace devserver {

class Database;

int CoinVideosOn(Database& db, const std::string& player, long long day);
bool AddCoinVideos(Database& db, const std::string& player, long long day, int count);
// Today's OLE-automation day number in UTC.
long long UtcOleDay();

} // namespace devserver
