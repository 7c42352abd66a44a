#pragma once
// The cone challenge's records of the "GetScore5" reply: only the easy, medium and hard ranks
// and lists are read.
#include <string>
#include <vector>

#include "rankings/RankingRecord.h"

struct ConeScoreRecord {
    std::string name;
    int score = 0;
    std::string guid;
    std::string country_code;
};
RANKING_RECORD(ConeScoreRecord, name, score, guid, country_code)

struct ConeScoreReplay {
    bool succeed = false;
    int easy_rank = 0;
    int medium_rank = 0;
    int hard_rank = 0;
    std::string country_code;
    std::vector<ConeScoreRecord> easy_scores;
    std::vector<ConeScoreRecord> medium_scores;
    std::vector<ConeScoreRecord> hard_scores;
};
RANKING_RECORD(ConeScoreReplay, succeed, easy_rank, medium_rank, hard_rank, country_code, easy_scores, medium_scores,
               hard_scores)
