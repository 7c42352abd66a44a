/*
 * Fetches the pending rewards from the server, sorts them into groups and leads the player through
 * claiming them one popup at a time. getMyRewards reads the reply, prunes it, groups it, moves
 * weekly groups to the weekly panel's slots and hands the rest to ShowClaim, which keeps the list
 * in the checker and opens a popup for its front group. Claim then posts currentReward, applies
 * the local effect, removes the group and calls ShowClaim again until the list is empty. Weekly
 * claims share the posting and granting steps but work on the group passed in and on its slot.
 */
#include "profile/RewardsChecker.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/render/Texture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "garage/CarInformations.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/DailyReward.h"
#include "profile/DailyXPReward.h"
#include "profile/GameData.h"
#include "profile/LevelUpPopup.h"
#include "profile/RewardClaimGui.h"
#include "profile/RewardMeter.h"
#include "rankings/DailyXpReply.h"
#include "rankings/WeeklyCompetition.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

std::string LowerText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only text is lowered, so word must already be lower case or it is never found.
bool Has(const std::string& text, const std::string& word) { return LowerText(text).find(word) != std::string::npos; }

bool Sibling() { return GameConfig::bundleIdentifier() == "com.tavrosk.helvane"; }

bool IsClub(const std::string& type) {
    return type == "ClubOwn" || type == "ClubMemberXP" || type == "ClubMemberDaily" || type == "ClubEvent";
}

// The whole number of text, or none (digits with an optional sign, within 32 bits).
std::optional<int> WholeNumber(const std::string& text) {
    // Eleven characters are enough for "-2147483648". Longer text is refused before std::stoll,
    // which would throw on a number too large for it.
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A sign alone has no digits, and std::stoll would throw on it.
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
    const long long v = std::stoll(text);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Adds to a profile counter, held within the 32-bit range.
void AddToCounter(const std::string& key, int amount) {
    // The sum is formed in 64 bits, because adding two ints near the limit would overflow before
    // the clamp could act.
    const long long sum = static_cast<long long>(PlayerPrefsWrapper::GetInt(key, 0)) + amount;
    PlayerPrefsWrapper::SetInt(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

// A null result tells ShowClaim that the type does not use the picture claim screen and has to be
// handled by another branch.
const char* PictureOf(const std::string& type) {
    if (type == "Daily") return "earn_car";
    if (type == "Weekly") return "earn_Smoke";
    if (type == "AdWatch") return "earn_nos";
    if (type == "FirstAdsReward") return "earn_wheel";
    if (type == "Score") return "loadingcomp1";
    if (IsClub(type)) return "club_reward";
    return nullptr;
}

// The weekly panel's slot of a group's type, or none.
std::optional<RewardsChecker::MergedReward>* WeeklySlot(const std::string& type, std::string* board = nullptr) {
    // Fills in the board name only when a type matches, so a caller's string stays unchanged when
    // there is no slot.
    auto pick = [&](std::optional<RewardsChecker::MergedReward>* slot, const char* name) {
        if (board) *board = name;
        return slot;
    };
    if (type == "JQWeeklyFriendReward") return pick(&WeeklyCompetition::lastWeekFriendsRewards, "friends");
    if (type == "JQWeeklyCountryReward") return pick(&WeeklyCompetition::lastWeekCountryRewards, "country");
    if (type == "JQWeeklyOverallReward") return pick(&WeeklyCompetition::lastWeekOverallRewards, "overall");
    return nullptr;
}

} // namespace

// ---- groups

std::optional<std::vector<std::int32_t>> RewardsChecker::MergedReward::GetIdsArray() const {
    if (Merged.empty()) return std::nullopt;
    std::vector<std::int32_t> ids;
    for (const auto& r : Merged) ids.push_back(r.ID);
    return ids;
}

std::optional<std::vector<std::string>> RewardsChecker::MergedReward::GetProducts() const {
    if (Merged.empty()) return std::nullopt;
    std::vector<std::string> products;
    // A reward without products still adds an empty string, so entry n here belongs to entry n of
    // GetIdsArray.
    for (const auto& r : Merged) products.push_back(r.Rewards.empty() ? std::string() : r.Rewards.front());
    return products;
}

std::string RewardsChecker::NosWord() { return Sibling() ? "hvn_nos" : "nos"; }
std::string RewardsChecker::SmokeWord() { return Sibling() ? "hvn_smoke" : "smoke"; }
std::string RewardsChecker::EffectWord() { return Sibling() ? "hvn_effect" : "effect"; }

std::optional<int> RewardsChecker::AmountOf(const std::string& product) {
    std::string rest = product;
    // The prefix is dropped first because its own underscore would otherwise count as the first
    // one. "HVN_smoke_5" becomes "smoke_5" and gives 5; "smoke_5_x" also gives 5, as the text ends
    // at the second underscore.
    if (LowerText(rest.substr(0, 4)) == "hvn_") rest = rest.substr(4);
    const auto first = rest.find('_');
    if (first == std::string::npos) return std::nullopt;
    const auto second = rest.find('_', first + 1);
    return WholeNumber(rest.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

// Merges club rewards of the same kind and leaves the others as groups of one with count 0. Club
// rewards "smoke_5" and "smoke_10" become one group of type "smoke", count 15 and two members,
// placed where the first of them stood.
std::vector<RewardsChecker::MergedReward> RewardsChecker::GroupRewards(const std::vector<Reward>& rewards) {
    std::vector<MergedReward> groups;
    const std::string words[] = {NosWord(), SmokeWord(), EffectWord()};
    for (const auto& reward : rewards) {
        std::string word;
        // Only a reward with exactly one product can get a word, which also guarantees that the
        // front() calls further down have an element to read.
        if (IsClub(reward.Type) && reward.Rewards.size() == 1)
            for (const auto& w : words)
                if (word.empty() && Has(reward.Rewards.front(), w)) word = w;
        if (word.empty()) {
            groups.push_back({reward.Type, 0, {reward}});
            continue;
        }
        const auto amount = AmountOf(reward.Rewards.front());
        if (!amount) {
            // Kept claimable on its own; its claim grants nothing on the device.
            Debug::LogWarning("club reward " + std::to_string(reward.ID) + " has no readable amount: " + reward.Rewards.front());
            groups.push_back({reward.Type, 0, {reward}});
            continue;
        }
        // A merged group carries the kind word as its type; the server's type remains in its
        // members.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const MergedReward& g) { return g.type == word; });
        if (group == groups.end()) {
            groups.push_back({word, 0, {}});
            // push_back may move the vector's storage, so the iterator is taken anew instead of
            // reusing the old one.
            group = std::prev(groups.end());
        }
        group->Merged.push_back(reward);
        group->count = static_cast<int>(std::clamp<long long>(static_cast<long long>(group->count) + *amount, INT_MIN, INT_MAX));
    }
    return groups;
}

// Moves weekly groups out of the list into the weekly panel's slots, so that ShowClaim does not
// meet them. If two groups belong to the same board, the later one replaces the earlier.
void RewardsChecker::fetchWeekly(std::vector<MergedReward>& groups) {
    for (auto it = groups.begin(); it != groups.end();) {
        auto* slot = it->Merged.empty() ? nullptr : WeeklySlot(it->Merged.front().Type);
        if (!slot) {
            ++it;
            continue;
        }
        *slot = *it;
        // erase returns the following element, which is why the loop header has no increment.
        it = groups.erase(it);
    }
}

// Compares ids without regard to case. A car counts as owned only if its stored lock value is
// "false"; a missing value defaults to locked, and an id that matches no known car gives false.
bool RewardsChecker::IHaveCar(const std::string& carId) {
    const std::string wanted = LowerText(carId);
    for (const CarInformations* car : CarInformations::all)
        if (car && LowerText(car->carID) == wanted) return PlayerPrefsWrapper::GetString(car->LockKey(), "true") == "false";
    return false;
}

void RewardsChecker::Prune(std::vector<Reward>& rewards) {
    if (rewards.empty()) return;
    // Works on the reward itself, not a copy. The loop stops at the first product that is not an
    // owned car, so with A and C owned, the list A, B, C becomes B, C.
    auto& products = rewards.front().Rewards;
    while (!products.empty() && IHaveCar(products.front())) products.erase(products.begin());
}

// ---- the component

RewardsChecker::RewardsChecker() {
    RegisterMessage("CheckMyRewards", &RewardsChecker::CheckMyRewards);
    RegisterMessage("OnOK", &RewardsChecker::OnOK);
    // The routine is registered under its name because the code below starts and stops it by that
    // name.
    RegisterRoutine("getMyRewards", &RewardsChecker::getMyRewards);
}

void RewardsChecker::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carsGrid);
    map.Remap(unlockToggleButton);
    map.Remap(checkRewardsButton);
}

void RewardsChecker::OnStart() {
    instance = this;
    // The automatic fetch passes false, so a failed request is logged but not shown to the player.
    fetch_ = StartRoutine("getMyRewards", false);
}

void RewardsChecker::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void RewardsChecker::ShowCheckButton(bool shown) {
    if (auto* button = checkRewardsButton.get()) button->SetActive(shown);
}

void RewardsChecker::CheckMyRewards() {
    ShowCheckButton(false);
    // Ends a fetch that is still waiting, so two of them cannot both reach ShowClaim.
    StopRoutine("getMyRewards");
    fetch_ = StartRoutine("getMyRewards", true);
}

void RewardsChecker::OnOK() { ShowCheckButton(true); }

bool RewardsChecker::PopupsOpen() {
    // A fetch counts as open from its first wait onward, since it may end by showing a popup.
    if (instance && instance->fetch_.IsRunning()) return true;
    return engine::FindObjectOfType<RewardClaimGui>() || engine::FindObjectOfType<LevelUpPopup>() ||
           engine::FindObjectOfType<DailyReward>() || DailyXPReward::AnyBusy();
}

engine::Routine RewardsChecker::requestVideoClaim() {
    // The profile upload has to finish before the rewards are asked for, hence the wait below. The
    // fetch then replaces a running one, and this routine ends only after it.
    GameData::Upload();
    while (GameData::Current() && GameData::Current()->Uploading) co_await engine::WaitForSeconds(1);
    StopRoutine("getMyRewards");
    fetch_ = StartRoutine("getMyRewards", false);
    co_await fetch_;
}

// Its failures are only logged and end just this routine, so the reward fetch that awaits it goes
// on. The reply's content is not stored here; a good one merely makes the meter redraw.
engine::Routine RewardsChecker::DailyXpStanding() {
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("version", 2);
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_daily_xp.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("get_daily_xp " + request->error());
        co_return;
    }
    const auto reply = ReadReply<DailyXpReply>(*request);
    if (!reply || reply->Text == "No rewards") co_return;
    if (!reply->Error.empty()) {
        Debug::LogError("get_daily_xp error " + reply->Error);
        co_return;
    }
    if (RewardMeter* meter = RewardMeter::instance.get()) meter->Refresh();
}

engine::WebForm RewardsChecker::PlayerBuildForm() {
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundleVersion", GameConfig::bundleVersion());
    form.AddField("bundleVersionCode", GameConfig::androidBundleVersionCode());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    return form;
}

// clickedByUser decides only whether a failed request is shown to the player. The order matters: a
// proper user id must exist before a form is built, and the profile reload flag is awaited both
// before the request and before its reply is used.
engine::Routine RewardsChecker::getMyRewards(bool clickedByUser) {
    while (!ConfigFile::HasProperId()) co_await engine::WaitForSeconds(3);
    while (GuiManager::profileReloaded) co_await engine::WaitForSeconds(1);
    co_await StartRoutine(DailyXpStanding());
    co_await engine::WaitForSeconds(2);
    const engine::WebForm form = PlayerBuildForm();
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "get_rewards.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("getMyRewards " + request->error());
        if (clickedByUser) GuiManager::ShowFailedToGetRewards(gameObject());
        co_return;
    }
    while (GuiManager::profileReloaded) co_await engine::WaitForSeconds(1);
    auto reply = ReadReply<RewardsReplay>(*request);
    if (!reply) co_return;
    if (!reply->Error.empty()) {
        Debug::LogError("RewardsReplay error " + reply->Error);
        co_return;
    }
    if (reply->WinRewards.empty()) {
        ShowCheckButton(false);
        co_return;
    }
    // One popup at a time: after the first-start tutorial and the daily experience overlay.
    while (DailyXPReward::TutorialPending() || DailyXPReward::AnyBusy()) co_await engine::WaitForSeconds(0.5f);
    // Pruning comes before grouping because the groups hold copies of the rewards. Weekly groups
    // leave next, so the list given to ShowClaim may be empty, which it accepts.
    Prune(reply->WinRewards);
    auto groups = GroupRewards(reply->WinRewards);
    fetchWeekly(groups);
    ShowClaim(std::move(groups), unlockToggleButton.get(), carsGrid.get());
}

// Takes the list by value: _claim passes the checker's own Rewards, and moving from a reference to
// that same member would be a self-move.
void RewardsChecker::ShowClaim(std::vector<MergedReward> rewards, ToggleUnlockButton* lockPanel, UIGridSelected* grid) {
    RewardsChecker* checker = instance.get();
    // Nothing is left to claim, so the button is hidden and the stored list emptied. The button's
    // owner is searched for in the scene, which also works when no instance is registered.
    if (rewards.empty()) {
        if (auto* found = engine::FindObjectOfType<RewardsChecker>()) found->ShowCheckButton(false);
        if (checker) checker->Rewards.clear();
        return;
    }
    if (!checker) return;
    checker->Rewards = std::move(rewards);
    checker->claimSucceed = false;
    // Claim later acts on this copy, so it must be set before a popup can send the player's
    // choice.
    checker->currentReward = checker->Rewards.front();
    const MergedReward& group = checker->currentReward;
    // The first member's type is used because a merged group's own type is only a kind word such
    // as "smoke", for which there is no picture.
    const std::string type = group.Merged.empty() ? group.type : group.Merged.front().Type;
    // One popup at a time: the one just claimed makes way.
    for (auto* open : engine::FindObjectsOfType<RewardClaimGui>()) open->Replace();
    if (const char* picture = PictureOf(type)) {
        RewardClaimGui* popup = GuiManager::ShowRewardClaim();
        if (!popup) return;
        // The grid and the lock panel are handed over before Initialize, so that they are in place
        // when it runs.
        popup->carsGrid = grid;
        popup->unlockToggleButton = lockPanel;
        popup->Initialize();
        if (auto* image = popup->CompetitionImage.get())
            if (auto texture = engine::Resources::Load<engine::Texture>(UITextureDynamic::PicturePath(picture, false)))
                image->SetTexture(texture);
        return;
    }
    if (type == "JQLevelUpReward") {
        int level = 0, gems = 0;
        std::string product;
        for (const auto& member : group.Merged) {
            level = WholeNumber(member.Message).value_or(0);
            product = member.Rewards.empty() ? "" : member.Rewards.front();
            std::string amount = product;
            // The level comes from the message and the gems from the product: "gems_50" loses its
            // five-character prefix and gives 50. Text that is not a whole number counts as 0.
            if (const auto at = amount.find("gems_"); at != std::string::npos) amount.erase(at, 5);
            gems = WholeNumber(amount).value_or(0);
        }
        if (LevelUpPopup* popup = GuiManager::ShowLevelUp(level, gems)) popup->productId = product;
        return;
    }
    if (type == "JQDailyReward") {
        int day = 0;
        std::string product;
        for (const auto& member : group.Merged) {
            day = WholeNumber(member.Message).value_or(0);
            product = member.Rewards.empty() ? "" : member.Rewards.front();
        }
        if (DailyReward* popup = GuiManager::ShowDailyReward(day)) popup->productId = product;
        Debug::Log("Got daily reward " + std::to_string(day) + " " + product);
        return;
    }
    // fetchWeekly has already taken these groups out of a fetched list, so reaching this branch
    // means the list came by another path.
    if (WeeklySlot(type)) {
        Debug::LogError("should not come ");
        return;
    }
    Debug::LogError("unknown rewards " + type);
}

// ---- claims

std::pair<std::string, std::string> RewardsChecker::ClaimLists(const MergedReward& group, const std::string& selectedReward) {
    // A merged group is claimed as a whole and the selected product is ignored. Members 11 and 12
    // give "[11,12]" and a product list in the same order. With more than one member both
    // optionals hold a value.
    if (group.Merged.size() > 1)
        return {nlohmann::json(*group.GetIdsArray()).dump(), nlohmann::json(*group.GetProducts()).dump()};
    std::string product;
    // For a single reward the choice is matched without regard to case, but the server's own
    // spelling is sent. Without a match the product is an empty string; an empty group sends id 0.
    if (!group.Merged.empty())
        for (const auto& p : group.Merged.front().Rewards)
            if (product.empty() && LowerText(p) == LowerText(selectedReward)) product = p;
    const std::int32_t id = group.Merged.empty() ? 0 : group.Merged.front().ID;
    return {nlohmann::json::array({id}).dump(), nlohmann::json::array({product}).dump()};
}

// A merged group adds its summed count, a single reward the amount in its product text. NOS is
// tested first and returns without changing a counter here. For example, "gems_50" adds 50 gems to
// the purse.
void RewardsChecker::GrantLocally(const MergedReward& group, const std::string& product) {
    if (group.Merged.size() > 1) {
        if (Has(group.type, NosWord())) return;
        if (Has(group.type, SmokeWord())) AddToCounter("SMOKE", group.count);
        else if (Has(group.type, EffectWord())) AddToCounter("EFFECT", group.count);
        return;
    }
    if (Has(product, NosWord())) return;
    const auto amount = AmountOf(product);
    if (!amount) return;   // cars, wheels, helmets and unreadable amounts come with the refresh
    if (Has(product, SmokeWord())) AddToCounter("SMOKE", *amount);
    else if (Has(product, EffectWord())) AddToCounter("EFFECT", *amount);
    else if (Has(product, "gems")) GuiManager::AddGems(*amount);
    else if (Has(product, "coins")) GuiManager::AddCoins(*amount);
}

void RewardsChecker::Claim(const std::string& selectedReward) { StartRoutine(_claim(selectedReward)); }

// The group is a parameter because weekly groups never become currentReward. The callback is held
// in a member until the claim succeeds, and the next call replaces it.
void RewardsChecker::ClaimWeekly(const MergedReward& weeklyReward, const std::string& selectedReward,
                                 std::function<void(const std::string&)> onSuccess) {
    onWeeklySuccess = std::move(onSuccess);
    StartRoutine(_claimWeekly(weeklyReward, selectedReward));
}

// Closes the progress popup that PostClaim opened before showing the failure. The reward list and
// currentReward stay as they were, so the claim can be sent again.
void RewardsChecker::Failed(const std::string& error) {
    Debug::LogError("claim_reward " + error);
    GuiManager::DestroyLastProgress();
    GuiManager::ShowClaimFailed(gameObject());
}

// The group and the choice are taken by value, because the routine outlives the call that created
// it. It reports through the shared error string, where empty means success. The progress popup it
// opens is left for the caller to close, on failure as well as on success.
engine::Routine RewardsChecker::PostClaim(MergedReward group, std::string selectedReward, std::shared_ptr<std::string> error) {
    GuiManager::ShowPleaseWait(gameObject());
    const auto [ids, products] = ClaimLists(group, selectedReward);
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("competitionIDs", ids);
    form.AddField("products", products);
    form.AddField("version", 2);
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "claim_reward.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        *error = request->error();
        co_return;
    }
    const std::string text = request->text();
    // Only the first line of the reply is parsed. Without a line break find gives npos and the
    // whole text is used.
    const auto reply = ReadReplyText<CompetitionClaimReplay>(text.substr(0, text.find('\n')));
    // An unreadable reply counts as a failure, so nothing is granted on the device.
    if (!reply) *error = "empty replay";
    else if (!reply->Error.empty()) *error = reply->Error;
}

namespace {

// The product a claim grants: the member's own text of the chosen product.
std::string ClaimedProduct(const RewardsChecker::MergedReward& group, const std::string& selectedReward) {
    // Uses the same matching as ClaimLists, so the product granted is the product sent. An empty
    // result has no amount and grants nothing for a single reward.
    if (group.Merged.empty()) return "";
    for (const auto& p : group.Merged.front().Rewards)
        if (LowerText(p) == LowerText(selectedReward)) return p;
    return "";
}

} // namespace

engine::Routine RewardsChecker::_claim(std::string selectedReward) {
    // A copy is kept across the wait, since a ShowClaim call in the meantime would replace
    // currentReward.
    const MergedReward group = currentReward;
    auto error = std::make_shared<std::string>();
    co_await StartRoutine(PostClaim(group, selectedReward, error));
    if (!error->empty()) {
        Failed(*error);
        co_return;
    }
    GrantLocally(group, ClaimedProduct(group, selectedReward));
    GuiManager::DestroyLastProgress();
    claimSucceed = true;
    const auto ids = group.GetIdsArray().value_or(std::vector<std::int32_t>{});
    // The claimed group is found by its list of ids, not by position, because the stored list may
    // have been replaced while the request was running.
    Rewards.erase(std::remove_if(Rewards.begin(), Rewards.end(),
                                 [&](const MergedReward& g) { return g.GetIdsArray().value_or(std::vector<std::int32_t>{}) == ids; }),
                  Rewards.end());
    if (!Rewards.empty()) {
        // Opens the popup for the next group, which also sets claimSucceed back to false.
        ShowClaim(Rewards, unlockToggleButton.get(), carsGrid.get());
        co_return;
    }
    if (auto* found = engine::FindObjectOfType<RewardsChecker>()) found->ShowCheckButton(false);
    // Reached after the last group only. The car list is requested once at this point, not after
    // each claim.
    if (auto* panel = unlockToggleButton.get()) panel->GetCarsFromServer();
}

// Owns a copy of the group, so emptying the slot below cannot destroy the data this routine still
// uses.
engine::Routine RewardsChecker::_claimWeekly(MergedReward group, std::string selectedReward) {
    auto error = std::make_shared<std::string>();
    co_await StartRoutine(PostClaim(group, selectedReward, error));
    if (!error->empty()) {
        Failed(*error);
        co_return;
    }
    GrantLocally(group, ClaimedProduct(group, selectedReward));
    GuiManager::DestroyLastProgress();
    std::string board;
    auto* slot = group.Merged.empty() ? nullptr : WeeklySlot(group.Merged.front().Type, &board);
    if (!slot) co_return;
    // The slot is emptied only after a successful claim, and before the callback, which therefore
    // sees the board without its reward. It receives the board name, such as "friends".
    slot->reset();
    if (onWeeklySuccess) onWeeklySuccess(board);
}
