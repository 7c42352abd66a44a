#pragma once
// The club event's results: one row a member, as the competition boards read them too.
#include <string>
#include <vector>

#include "rankings/CompetitionRecords.h"
#include "social/ClubRecords.h"

struct GetScoreResult {
    std::vector<GetScorePlayer3> scores;
    std::string error;
    template <class V>
    void Visit(V& v) { v("scores", scores); v("error", error); }
};
