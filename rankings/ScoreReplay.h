#pragma once
// The "GetScore5" reply: every board's rows and the player's ranks, read from the first line.
#include <optional>
#include <string>
#include <vector>

#include "rankings/RankingRecord.h"

struct ScoreRecord {
    std::string name;
    int score = 0;
    std::string guid;
    std::string facebookID;
    std::string country_code;

    // The id without its "_#$_" suffix, worked out on first use.
    const std::string& getGuid() const;

private:
    mutable std::optional<std::string> _guid;
};
RANKING_RECORD(ScoreRecord, name, score, guid, facebookID, country_code)

struct ScoreReplay {
    bool succeed = false;
    int rank = 0;
    int easy_rank = 0;
    int medium_rank = 0;
    int hard_rank = 0;
    int multi_rank = 0;
    int country_rank = 0;
    int day_rank = 0;
    int week_score = 0;
    int week_rank = 0;
    int month_rank = 0;
    int competition_rank = 0;
    int like_rank = 0;
    int goal_rank = 0;
    int friends_rank = 0;
    int week_friends_rank = 0;
    int week_country_rank = 0;
    std::string country_code;
    std::vector<ScoreRecord> easy_scores, medium_scores, hard_scores, multi_scores, overall_scores, country_scores,
        day_scores, week_scores, month_scores, competition_scores, like_scores, goal_scores, friends_scores,
        week_friends_scores, week_country_scores;
};
RANKING_RECORD(ScoreReplay, succeed, rank, easy_rank, medium_rank, hard_rank, multi_rank, country_rank, day_rank,
               week_score, week_rank, month_rank, competition_rank, like_rank, goal_rank, friends_rank,
               week_friends_rank, week_country_rank, country_code, easy_scores, medium_scores, hard_scores,
               multi_scores, overall_scores, country_scores, day_scores, week_scores, month_scores,
               competition_scores, like_scores, goal_scores, friends_scores, week_friends_scores,
               week_country_scores)

enum class LeaderboardType {
    Overall = 0, Country = 1, Daily = 2, Weekly = 3, Monthly = 4, Easy = 5, Medium = 6, Hard = 7,
    Competition = 8, Likes = 9, Goals = 10, Scores = 11, Friends = 12, WeeklyFriends = 13,
    WeeklyOverall = 14, WeeklyCountry = 15
};
inline constexpr int kLeaderboardTypes = 16;

// The reply's first line as a ScoreReplay; none (logged) when it is not one.
std::optional<ScoreReplay> ReadScoreReply(const std::string& text);

// The rows a board shows (none for an unknown type).
const std::vector<ScoreRecord>* BoardRecords(const ScoreReplay& replay, LeaderboardType type);

// The player's rank on a board; none for Competition, which keeps the one shown.
std::optional<int> BoardRank(const ScoreReplay& replay, LeaderboardType type);

// A name cut to at most max UTF-16 units; a surrogate pair at the cut is left out whole.
std::string CutName(const std::string& name, int max);
