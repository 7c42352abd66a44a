#pragma once
// The game server's answer to the daily experience request "get_daily_xp.jsp".
#include <cstdint>
#include <string>

#include "core/ReadReply.h"

struct DailyXpReply {
    std::int32_t RewardDays = 0;        // the player's reward days this month
    std::int32_t ConsecutiveDays = 0;   // the current run of days
    std::int32_t RewardXP = 0;          // experience granted today; above 0 shows the popup
    std::int32_t TotalXP = 0;
    std::string Text;                   // translation key of the popup's text, when not empty
    std::string Image;                  // picture resource of the popup's background, when not empty
    std::string Error;                  // empty on success
};
REPLY_RECORD(DailyXpReply, RewardDays, ConsecutiveDays, RewardXP, TotalXP, Text, Image, Error)
