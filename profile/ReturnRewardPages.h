#pragma once
// The return-reward pages: the monthly page with the cars and items of the return reward, the
// weekly page, and the profile page's buttons that open them.
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarButton1;
class RewardsChecker;

class GetMonthlyReturnCars : public engine::Behaviour {
public:
    struct DailyRewardsReturn {
        std::vector<std::string> Rewards;
        std::string Error;
    };

    GetMonthlyReturnCars();
    GetMonthlyReturnCars(const GetMonthlyReturnCars&) = default;

    std::vector<engine::Ref<CarButton1>> cars;
    engine::Ref<RewardsChecker> rewardsChecker;

    engine::Routine LoadCars();
    void OnOk();
    // Fills the cells from the reply's products ("HVN_" removed) and centres one or two.
    void ShowProducts(std::vector<std::string> products);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
};

class GetWeeklyReturnRewards : public engine::Behaviour {
public:
    GetWeeklyReturnRewards();
    void OnOk();
};

class LoadMonthlyCars : public engine::Behaviour {
public:
    LoadMonthlyCars();
    void OnClick();
};

class LoadWeeklyRewards : public engine::Behaviour {
public:
    LoadWeeklyRewards();
    void OnClick();
};

REPLY_RECORD(GetMonthlyReturnCars::DailyRewardsReturn, Rewards, Error)
