#pragma once
// The weekly competition panel's statics: last week's unclaimed rewards, set by the rewards
// checker, and the weekly board in view ("friends", "country", "overall" or "").
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "profile/RewardsChecker.h"

class WeeklyCompetition : public engine::Behaviour {
public:
    // A reward group waiting to be claimed, as the rewards checker groups it.
    using MergedReward = RewardsChecker::MergedReward;
    static inline std::optional<MergedReward> lastWeekFriendsRewards;
    static inline std::optional<MergedReward> lastWeekOverallRewards;
    static inline std::optional<MergedReward> lastWeekCountryRewards;
    static inline std::string selected;
};
