#pragma once
// The weekly competition panel: the time left (copied from the garage's weekly button), the
// rules, last week's results and the claim of the board in view. Its statics: last week's
// unclaimed rewards, set by the rewards checker, and the weekly board in view ("friends",
// "country", "overall" or "").
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "profile/RewardsChecker.h"

namespace engine { class UILabel; }
class WeeklyLeaderboard;

class WeeklyCompetition : public engine::Behaviour {
public:
    // A reward group waiting to be claimed, as the rewards checker groups it.
    using MergedReward = RewardsChecker::MergedReward;
    using ClaimDone = std::function<void(const std::string& type)>;
    // The weekly claim: claims reward with product and calls back with the board's name once
    // its static is cleared. Unset, the claim goes to the rewards checker of the scene.
    using Claimer = std::function<void(const MergedReward& reward, const std::string& product, ClaimDone done)>;

    static inline std::optional<MergedReward> lastWeekFriendsRewards;
    static inline std::optional<MergedReward> lastWeekOverallRewards;
    static inline std::optional<MergedReward> lastWeekCountryRewards;
    static inline std::string selected;
    static inline Claimer ClaimWeekly;

    WeeklyCompetition();
    WeeklyCompetition(const WeeklyCompetition&) = default;

    engine::Ref<engine::UILabel> timeLeft;
    engine::Ref<WeeklyLeaderboard> wl;
    bool update = false;

    void OnRules();
    void OnClaim();
    void onclaimSucess(const std::string& type);
    void OnLastWeekResult();
    // The first product of the last merged entry; "" when there is none.
    static std::string getProductId(const MergedReward& reward);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
