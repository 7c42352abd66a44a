#pragma once
// One row of last week's tables in the time event.
#include <string>

#include "core/ReadReply.h"

struct WeeklyPlayerRank {
    std::string userID;
    std::string name;
    std::string country;
    int score = 0;
    int rank = 0;
    std::string avatar;
};
REPLY_RECORD(WeeklyPlayerRank, userID, name, country, score, rank, avatar)
