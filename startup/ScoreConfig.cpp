/*
 * Replaces the built-in score and reward values with the server's. OnStart starts getScoreConfig,
 * which repeats failed requests, reads the reply with ReadResponse and hands it to Apply. Rewards
 * reach their fields through one table of names and ranks, which also serves the snapshot of
 * built-in values that ResetForTests restores. That snapshot must be taken before the first Apply.
 */
#include "startup/ScoreConfig.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"

namespace {

// A key holding null counts as missing.
bool Present(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && !it->is_null();
}

// One reward name with the coin and gem fields it fills. Rank n uses fields[n - 1], so ranks must
// not exceed the number of pairs.
struct RewardRow {
    const char* name;
    int ranks;   // 0: any rank, one pair
    std::vector<std::pair<int*, int*>> fields;
};

const std::vector<RewardRow>& Rows() {
    using S = ScoreConfig;
    // The rows point at ScoreConfig's static fields rather than copying them, so writing through a
    // pair changes the live value.
    static const std::vector<RewardRow> rows = {
        {"TeamWin_1v1", 0, {{&S::m1v1_win_coins, &S::m1v1_win_gems}}},
        {"TeamLose_1v1", 0, {{&S::m1v1_lose_coins, &S::m1v1_lose_gems}}},
        {"TeamWin_2v2", 2, {{&S::m2v2_win_1_coins, &S::m2v2_win_1_gems}, {&S::m2v2_win_2_coins, &S::m2v2_win_2_gems}}},
        {"TeamLose_2v2", 2, {{&S::m2v2_lose_1_coins, &S::m2v2_lose_1_gems}, {&S::m2v2_lose_2_coins, &S::m2v2_lose_2_gems}}},
        {"TeamWin_3v3", 3,
         {{&S::m3v3_win_1_coins, &S::m3v3_win_1_gems}, {&S::m3v3_win_2_coins, &S::m3v3_win_2_gems},
          {&S::m3v3_win_3_coins, &S::m3v3_win_3_gems}}},
        {"TeamLose_3v3", 3,
         {{&S::m3v3_lose_1_coins, &S::m3v3_lose_1_gems}, {&S::m3v3_lose_2_coins, &S::m3v3_lose_2_gems},
          {&S::m3v3_lose_3_coins, &S::m3v3_lose_3_gems}}},
        {"Daily", 5,
         {{&S::daily_1_coins, &S::daily_1_gems}, {&S::daily_2_coins, &S::daily_2_gems}, {&S::daily_3_coins, &S::daily_3_gems},
          {&S::daily_4_coins, &S::daily_4_gems}, {&S::daily_5_coins, &S::daily_5_gems}}},
        {"Weekly_Overall", 3,
         {{&S::weeklyOverall_1_coins, &S::weeklyOverall_1_gems}, {&S::weeklyOverall_2_coins, &S::weeklyOverall_2_gems},
          {&S::weeklyOverall_3_coins, &S::weeklyOverall_3_gems}}},
        {"Weekly_Country", 3,
         {{&S::weeklyCountry_1_coins, &S::weeklyCountry_1_gems}, {&S::weeklyCountry_2_coins, &S::weeklyCountry_2_gems},
          {&S::weeklyCountry_3_coins, &S::weeklyCountry_3_gems}}},
        {"Weekly_Friends", 3,
         {{&S::weeklyFriends_1_coins, &S::weeklyFriends_1_gems}, {&S::weeklyFriends_2_coins, &S::weeklyFriends_2_gems},
          {&S::weeklyFriends_3_coins, &S::weeklyFriends_3_gems}}},
    };
    return rows;
}

// Every table field with its built-in value, for ResetForTests.
std::vector<std::pair<int*, int>>& BuiltIns() {
    // The initializer runs once, on the first call, and copies what the fields hold at that
    // moment. A later first call would record server values as built-in.
    static std::vector<std::pair<int*, int>> values = [] {
        using S = ScoreConfig;
        std::vector<std::pair<int*, int>> v;
        for (int* p : {&S::Football_Win, &S::Football_Lose, &S::Football_Draw, &S::Football_Highest_Score,
                       &S::Football_Hattrick, &S::Football_Save_Goal, &S::Football_Shame_Goal, &S::Football_Pool_Shot_Goal,
                       &S::Football_Overtime_Goal, &S::Football_Long_Goal, &S::Football_Goal_Count})
            v.emplace_back(p, *p);
        // Walking the same rows means a reward added to the table is also restored by
        // ResetForTests.
        for (const auto& row : Rows())
            for (const auto& [coins, gems] : row.fields) {
                v.emplace_back(coins, *coins);
                v.emplace_back(gems, *gems);
            }
        return v;
    }();
    return values;
}

// The comma expression calls BuiltIns for its effect while static objects are being set up, before
// OnStart can fetch anything.
const bool kBuiltInsTaken = (BuiltIns(), true);

} // namespace

// Finds the two fields for a reward. "Weekly_Country" with rank 2 gives fields[1], the second
// pair; rank 0 or 4 gives false. On false, coins and gems are left as they were.
bool ScoreConfig::RewardFields(const std::string& name, int rank, int*& coins, int*& gems) {
    for (const auto& row : Rows()) {
        if (name != row.name) continue;
        // Rows without ranks ignore the rank they are given.
        if (row.ranks == 0) {
            coins = row.fields[0].first;
            gems = row.fields[0].second;
            return true;
        }
        if (rank < 1 || rank > row.ranks) return false;
        coins = row.fields[static_cast<std::size_t>(rank - 1)].first;
        gems = row.fields[static_cast<std::size_t>(rank - 1)].second;
        return true;
    }
    return false;
}

std::optional<ScoreConfig::Read> ScoreConfig::ReadResponse(const std::string& text) {
    auto response = ReadReplyText<ScoreConfigResponse>(text);
    if (!response) return std::nullopt;
    // The text is parsed a second time because Apply needs to know whether score and rewards were
    // present, which is asked of the raw JSON.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    Read read;
    read.response = std::move(*response);
    read.hasScore = Present(j, "score");
    read.hasRewards = Present(j, "rewards");
    return read;
}

// Score and rewards are handled separately, so a refused score does not stop the rewards.
void ScoreConfig::Apply(const Read& read) {
    if (read.hasScore) {
        const SConfig& s = read.response.score;
        // A win worth 0 marks the whole score as unusable, and all eleven values stay as they are.
        // Otherwise each one is overwritten, zeros included.
        if (s.football_win != 0) {
            Football_Win = s.football_win;
            Football_Lose = s.football_lose;
            Football_Draw = s.football_draw;
            Football_Highest_Score = s.football_highest_score;
            Football_Hattrick = s.football_hot_trick;
            Football_Save_Goal = s.football_save_goal;
            Football_Shame_Goal = s.football_shame_goal;
            Football_Pool_Shot_Goal = s.football_pool_shot_goal;
            Football_Overtime_Goal = s.football_overtime_goal;
            Football_Long_Goal = s.football_long_goal;
            Football_Goal_Count = s.football_goal_count;
        } else {
            Debug::LogError("unproper scoreConfigResponse from server ... ");
        }
    }
    if (!read.hasRewards) return;
    for (const auto& reward : read.response.rewards) {
        int* coins = nullptr;
        int* gems = nullptr;
        // An unknown name or a rank out of range is skipped and the rest still applies. When a
        // name and rank come twice, the later entry wins.
        if (!RewardFields(reward.name, reward.rank, coins, gems)) continue;
        *coins = reward.coins;
        *gems = reward.gems;
    }
}

void ScoreConfig::ResetForTests() {
    (void)kBuiltInsTaken;
    for (auto& [field, value] : BuiltIns()) *field = value;
}

void ScoreConfig::OnStart() {
    // Keeps the object, and the retry loop started next, over scene changes.
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(getScoreConfig());
}

engine::Routine ScoreConfig::getScoreConfig() {
    for (;;) {
        auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_football_config.jsp");
        // A null request is not awaited; it becomes an error text below and is retried like a
        // failed one.
        if (request) co_await request->Send();
        const std::string error = request ? request->error() : "url is null";
        if (error.empty()) {
            // An unreadable reply leaves the values unchanged and still ends the routine, as only
            // request errors are retried.
            if (auto read = ReadResponse(request->text())) Apply(*read);
            co_return;
        }
        Debug::LogError("getScoreConfig : " + error);
        // The wait keeps a lasting failure from sending requests without pause; the number of
        // tries has no limit.
        co_await engine::WaitForSeconds(kRetryDelay);
    }
}
