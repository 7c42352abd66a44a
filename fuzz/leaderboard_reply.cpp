// The leaderboard's outside input. The first byte picks the reader: 0 a "GetScore5" reply
// through the reply reader and the board table (names cut, ids without suffix), 1 a
// competition reply through its time checks and the countdown, 2 a player profile with its
// replay thumbnail.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Base64Bytes.h"
#include "core/DownloadedPicture.h"
#include "core/Utf16.h"
#include "engine/render/Texture2D.h"
#include "rankings/CompetitionManager.h"
#include "rankings/CompetitionRecords.h"
#include "rankings/FriendsViewProfile.h"
#include "rankings/ProfileInfo.h"
#include "rankings/ScoreReplay.h"
#include "social/IMJson.h"

namespace {

void Scores(const std::string& text) {
    const auto replay = ReadScoreReply(text);
    if (!replay) return;
    for (int t = 0; t < kLeaderboardTypes; ++t) {
        const auto type = static_cast<LeaderboardType>(t);
        const auto* records = BoardRecords(*replay, type);
        if (!records) std::abort();
        (void)BoardRank(*replay, type);
        for (std::size_t i = 0; i < records->size() && i < 10; ++i) {
            const auto& record = (*records)[i];
            if (Utf16::FromUtf8(CutName(record.name, 15)).size() > 15) std::abort();
            if (record.getGuid().find("_#$_") != std::string::npos) std::abort();
        }
    }
}

void Competition(const std::string& text) {
    const auto stored = ReadCompetitionReply(text, false);
    const auto reply = ReadCompetitionReply(text, true);
    if (!reply) return;
    if (!stored) std::abort();   // what reads with its times reads without them
    const auto times = ReadCompetitionTimes(*reply);
    if (!times) {
        if (reply->Error.empty()) std::abort();   // the reader lets no bad time through
        return;
    }
    const std::string countdown = CompetitionManager::CountdownText(times->now, times->start, times->end);
    if (countdown.empty()) std::abort();
}

void Profile(const std::string& text) {
    const auto info = ReadIMRecord<ProfileInfo>(text);
    if (!info) return;
    const std::int64_t games = static_cast<std::int64_t>(info->football_win) + info->football_lose + info->football_draw;
    if (FriendsViewProfile::WinPercentage(info->football_win, games).back() != '%') std::abort();
    if (info->replay_thumbnail.empty()) return;
    if (const auto bytes = Base64Bytes::Decode(info->replay_thumbnail)) {
        const auto picture = DecodeDownloadedPicture(std::string(bytes->begin(), bytes->end()));
        if (picture && (picture->width() <= 0 || picture->height() <= 0)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: Scores(text); break;
    case 1: Competition(text); break;
    default: Profile(text); break;
    }
    return 0;
}
