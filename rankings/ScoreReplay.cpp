/*
 * Turns the score reply's text into a record and answers questions about it by board type. Rows
 * and ranks are chosen by two parallel switches, so a new board type needs a case in both. The id
 * and name helpers prepare single rows: one strips and caches the player id, the other shortens a
 * name without splitting a character.
 */
#include "rankings/ScoreReplay.h"

#include "core/Utf16.h"
#include "rankings/CompetitionRecords.h"

// Returns the first non-empty piece: "ab_#$_7" gives "ab", and "_#$_ab" skips the empty piece at
// the front and also gives "ab". An id made of separators alone gives an empty string. The result
// is cached, so changing guid after the first call has no effect on it.
const std::string& ScoreRecord::getGuid() const {
    if (_guid) return *_guid;
    static const std::string kSeparator = "_#$_";
    if (guid.find(kSeparator) == std::string::npos) {
        _guid = guid;
        return *_guid;
    }
    // The first non-empty piece between separators.
    std::string first;
    std::size_t from = 0;
    // The bound includes the size because a separator at the very end leaves from equal to it;
    // substr then gives an empty piece and the loop ends.
    while (from <= guid.size()) {
        const auto at = guid.find(kSeparator, from);
        const auto piece = guid.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!piece.empty()) {
            first = piece;
            break;
        }
        if (at == std::string::npos) break;
        from = at + kSeparator.size();
    }
    _guid = first;
    return *_guid;
}

std::optional<ScoreReplay> ReadScoreReply(const std::string& text) {
    return ReadReplyText<ScoreReplay>(FirstLine(text));
}

// The pointer leads into the given reply, so it is valid only while that reply lives and is not
// replaced. Weekly and WeeklyOverall share one list, as do Goals and Scores.
const std::vector<ScoreRecord>* BoardRecords(const ScoreReplay& r, LeaderboardType type) {
    switch (type) {
    case LeaderboardType::Overall: return &r.overall_scores;
    case LeaderboardType::Country: return &r.country_scores;
    case LeaderboardType::Daily: return &r.day_scores;
    case LeaderboardType::Weekly: return &r.week_scores;
    case LeaderboardType::Monthly: return &r.month_scores;
    case LeaderboardType::Easy: return &r.easy_scores;
    case LeaderboardType::Medium: return &r.medium_scores;
    case LeaderboardType::Hard: return &r.hard_scores;
    case LeaderboardType::Competition: return &r.competition_scores;
    case LeaderboardType::Likes: return &r.like_scores;
    case LeaderboardType::Goals:
    case LeaderboardType::Scores: return &r.goal_scores;
    case LeaderboardType::Friends: return &r.friends_scores;
    case LeaderboardType::WeeklyFriends: return &r.week_friends_scores;
    case LeaderboardType::WeeklyOverall: return &r.week_scores;
    case LeaderboardType::WeeklyCountry: return &r.week_country_scores;
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return nullptr;
}

std::optional<int> BoardRank(const ScoreReplay& r, LeaderboardType type) {
    switch (type) {
    case LeaderboardType::Overall: return r.rank;
    case LeaderboardType::Country: return r.country_rank;
    case LeaderboardType::Daily: return r.day_rank;
    case LeaderboardType::Weekly:
    case LeaderboardType::WeeklyOverall: return r.week_rank;
    case LeaderboardType::Monthly: return r.month_rank;
    case LeaderboardType::Easy: return r.easy_rank;
    case LeaderboardType::Medium: return r.medium_rank;
    case LeaderboardType::Hard: return r.hard_rank;
    // Having no rank differs from rank 0, which is a value the other boards can return.
    case LeaderboardType::Competition: return std::nullopt;
    case LeaderboardType::Likes: return r.like_rank;
    case LeaderboardType::Goals:
    case LeaderboardType::Scores: return r.goal_rank;
    case LeaderboardType::Friends: return r.friends_rank;
    case LeaderboardType::WeeklyFriends: return r.week_friends_rank;
    case LeaderboardType::WeeklyCountry: return r.week_country_rank;
    }
    return std::nullopt;
}

std::string CutName(const std::string& name, int max) {
    const std::u16string units = Utf16::FromUtf8(name);
    // A negative max means no limit. Lengths are counted in UTF-16 units, not bytes, so accented
    // letters are not cut early.
    if (max < 0 || units.size() <= static_cast<std::size_t>(max)) return name;
    std::size_t cut = static_cast<std::size_t>(max);
    // A high surrogate as the last kept unit would lose its other half. For "ab" plus an emoji, 4
    // units, a max of 3 ends on the high half, so the cut moves back to 2 and "ab" remains.
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
    return Utf16::ToUtf8(std::u16string_view(units).substr(0, cut));
}
