#pragma once
// The weekly result popups (friends, country, overall). So far their reward and the claim,
// which closes the popup.
#include <string>

#include "engine/Behaviour.h"

class JQWeeklyReward : public engine::Behaviour {
public:
    JQWeeklyReward();
    JQWeeklyReward(const JQWeeklyReward&) = default;

    std::string productId;
    bool claimed = false;

    void OnClaimReward();
};

class JQWeeklyFriendReward : public JQWeeklyReward {
public:
    int coin = 0;
};

class JQWeeklyCountryReward : public JQWeeklyReward {
public:
    int coin = 0;
};

class JQWeeklyOverallReward : public JQWeeklyReward {
public:
    int gems = 0;
};
