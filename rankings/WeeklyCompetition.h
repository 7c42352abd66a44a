#pragma once
// The weekly competition panel's statics: last week's unclaimed rewards, set by the rewards
// checker, and the weekly board in view ("friends", "country", "overall" or "").
#include <optional>
#include <string>

#include "engine/Behaviour.h"

class WeeklyCompetition : public engine::Behaviour {
public:
    // A reward waiting to be claimed: its kind and how many rewards were merged into it.
    struct MergedReward {
        std::string type;
        int count = 0;
    };
    static inline std::optional<MergedReward> lastWeekFriendsRewards;
    static inline std::optional<MergedReward> lastWeekOverallRewards;
    static inline std::optional<MergedReward> lastWeekCountryRewards;
    static inline std::string selected;
};
