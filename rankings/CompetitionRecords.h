#pragma once
// The records of "get_competition_2.jsp" and their reading: a reply reads only when its
// first line is a JSON object of the right kinds whose three times, where they are read, are
// decimal 64-bit integers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rankings/RankingRecord.h"

struct CompetitionInfoDetail {
    int ID = 0;
    std::string Name;
    std::string Start = "-1";
    std::string End = "-1";
    std::string ImageURL;
    std::string Type;
    std::string ImageURL2;
    std::string CompetitionURL;
    int NumberOfWinners = 0;
    std::vector<std::string> Rewards;
    std::string Message = "You have won this on competition";
};
RANKING_RECORD(CompetitionInfoDetail, ID, Name, Start, End, ImageURL, Type, ImageURL2, CompetitionURL,
               NumberOfWinners, Rewards, Message)

struct GetScorePlayer3 {
    std::string name;
    int score = 0;
    std::string guid;
    std::string country_code;
    std::string image_url;
    std::string update_time;

    // The club event results read it through the club records' field list too.
    template <class V>
    void Visit(V& v) {
        v("name", name); v("score", score); v("guid", guid); v("country_code", country_code);
        v("image_url", image_url); v("update_time", update_time);
    }
};
RANKING_RECORD(GetScorePlayer3, name, score, guid, country_code, image_url, update_time)

struct Get_competition_2Reply {
    CompetitionInfoDetail Detail;
    std::string Now;
    std::vector<GetScorePlayer3> Top;
    std::vector<int> list;
    std::string Error;
    int Rank = 0;
    int Score = 0;
};
RANKING_RECORD(Get_competition_2Reply, Detail, Now, Top, list, Error, Rank, Score)

// The three times of a reply in epoch milliseconds.
struct CompetitionTimes {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t now = 0;
};

// A decimal 64-bit integer ("-" allowed in front, nothing else around the digits).
std::optional<std::int64_t> ParseEpochMilliseconds(const std::string& text);

// The three times of the reply; none when one of them is not a 64-bit integer.
std::optional<CompetitionTimes> ReadCompetitionTimes(const Get_competition_2Reply& reply);

// The text up to its first line feed.
std::string FirstLine(const std::string& text);

// The first line of a reply as a competition reply, or none (logged) when it is not one or,
// when its times are read and it has no Error, one of them is not a 64-bit integer.
std::optional<Get_competition_2Reply> ReadCompetitionReply(const std::string& text, bool timesRead);
