#pragma once
// The reward checker of the garage: fetches the player's pending rewards, groups them, opens
// one claim popup after the other, sends the player's choice and applies its local effect.
// It also asks for the daily experience standing before each fetch, claims the weekly panel's
// rewards and keeps the garage carousel and lock panel for other garage parts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ToggleUnlockButton;
class UIGridSelected;

class RewardsChecker : public engine::Behaviour {
public:
    struct Reward {
        std::string Type;
        std::int32_t ID = 0;
        std::string Name;
        std::string Message;
        std::int32_t NumberOfWinners = 0;
        std::string Start, End, Now;
        std::vector<std::string> Rewards;
        std::string ImageURL, ImageURL2, CompetitionURL;
        std::vector<std::int32_t> AllCompetitionID;
        std::string Error;
    };
    struct RewardsReplay {
        std::vector<Reward> WinRewards;
        std::string Error;
    };
    struct MergedReward {
        MergedReward() = default;
        MergedReward(std::string type_, int count_, std::vector<Reward> merged = {})
            : type(std::move(type_)), count(count_), Merged(std::move(merged)) {}
        std::string type;
        int count = 0;
        std::vector<Reward> Merged;
        // Null (none) for an empty group.
        std::optional<std::vector<std::int32_t>> GetIdsArray() const;
        std::optional<std::vector<std::string>> GetProducts() const;
    };
    struct CompetitionClaimReplay {
        std::string Message;
        std::string Error;
    };

    RewardsChecker();
    RewardsChecker(const RewardsChecker&) = default;

    static inline engine::Ref<RewardsChecker> instance;

    engine::Ref<UIGridSelected> carsGrid;
    engine::Ref<ToggleUnlockButton> unlockToggleButton;
    engine::Ref<engine::GameObject> checkRewardsButton;
    std::vector<MergedReward> Rewards;
    MergedReward currentReward;
    bool claimSucceed = false;
    std::function<void(const std::string&)> onWeeklySuccess;

    void CheckMyRewards();
    // Whether a fetch runs or a reward popup is open: the garage's other popups wait for it.
    static bool PopupsOpen();
    void OnOK();
    void Claim(const std::string& selectedReward);
    void ClaimWeekly(const MergedReward& weeklyReward, const std::string& selectedReward,
                     std::function<void(const std::string&)> onSuccess);
    engine::Routine getMyRewards(bool clickedByUser);
    engine::Routine requestVideoClaim();

    static void ShowClaim(std::vector<MergedReward> rewards, ToggleUnlockButton* lockPanel, UIGridSelected* grid);
    // Groups by the rules of the club rewards; a club reward whose amount cannot be read
    // stands alone (count 0), so the others can still be claimed.
    static std::vector<MergedReward> GroupRewards(const std::vector<Reward>& rewards);
    static void fetchWeekly(std::vector<MergedReward>& groups);
    static bool IHaveCar(const std::string& carId);
    // Drops the first reward's leading products that are cars the player owns.
    static void Prune(std::vector<Reward>& rewards);

    // The kind words in the order they are tested: NOS, smoke, effect, then "gems", "coins".
    static std::string NosWord();
    static std::string SmokeWord();
    static std::string EffectWord();
    // The whole number after the product's first "_" (an "HVN_" prefix skipped); none when
    // there is none.
    static std::optional<int> AmountOf(const std::string& product);
    // The form fields "competitionIDs" and "products" of a claim of group with the chosen
    // product.
    static std::pair<std::string, std::string> ClaimLists(const MergedReward& group, const std::string& selectedReward);
    // The player and build fields the store server's reward pages read: "userID", "accessToken",
    // "bundleVersion", "bundleVersionCode", "bundle".
    static engine::WebForm PlayerBuildForm();
    // The device's share of a good claim (counters and the purse).
    static void GrantLocally(const MergedReward& group, const std::string& product);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine _claim(std::string selectedReward);
    engine::Routine _claimWeekly(MergedReward group, std::string selectedReward);
    // Posts the claim and waits; the reply's error ("" on success).
    engine::Routine PostClaim(MergedReward group, std::string selectedReward, std::shared_ptr<std::string> error);
    engine::Routine DailyXpStanding();
    void ShowCheckButton(bool shown);
    void Failed(const std::string& error);
    engine::RoutineHandle fetch_;
};

REPLY_RECORD(RewardsChecker::Reward, Type, ID, Name, Message, NumberOfWinners, Start, End, Now, Rewards, ImageURL,
             ImageURL2, CompetitionURL, AllCompetitionID, Error)
REPLY_RECORD(RewardsChecker::RewardsReplay, WinRewards, Error)
REPLY_RECORD(RewardsChecker::CompetitionClaimReplay, Message, Error)
