#pragma once
// The weekly time event ("get_time_event.jsp"); its fields are class-wide and change only
// when a reply is read whole.
#include <string>
#include <vector>

#include "startup/WeeklyPlayerRank.h"

struct GetTimeEvent {
    struct Reply {
        std::string now;
        std::string nextDay;
        std::string nextWeek;   // milliseconds left in the weekly competition
        std::string nextMonth;
        int last_score = 0;
        int last_friend_rank = 0;
        int last_country_rank = 0;
        int last_overall_rank = 0;
        std::vector<WeeklyPlayerRank> lastWeekOverall;
        std::vector<WeeklyPlayerRank> lastWeekCountry;
        std::vector<WeeklyPlayerRank> lastWeekFriends;
    };

    static inline std::string now;
    static inline std::string nextDay;
    static inline std::string nextWeek;
    static inline std::string nextMonth;
    static inline int last_score = 0;
    static inline int last_friend_rank = 0;
    static inline int last_country_rank = 0;
    static inline int last_overall_rank = 0;
    static inline std::vector<WeeklyPlayerRank> lastWeekOverall;
    static inline std::vector<WeeklyPlayerRank> lastWeekCountry;
    static inline std::vector<WeeklyPlayerRank> lastWeekFriends;

    // Fills the fields from a reply; false (logged, nothing changed) when it does not map.
    static bool Read(const std::string& text);
    static void Apply(const Reply& reply);
    static void ResetForTests();
};
