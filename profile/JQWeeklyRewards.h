#pragma once
// The weekly result popups (friends, country, overall): their amount and the product they
// claim through the rewards checker.
#include <string>

#include "engine/Behaviour.h"

class JQWeeklyReward : public engine::Behaviour {
public:
    JQWeeklyReward();
    JQWeeklyReward(const JQWeeklyReward&) = default;

    std::string productId;
    bool claimClicked = false;

    void OnClaimReward();

protected:
    void OnDestroyed() override;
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
