/*
 * Keeps the point and reward values as class-wide, writable numbers, so they can be read without a
 * component instance. A reply's text goes through ReadResponse into a Read, and Apply then copies
 * the parts it carries over the built-in values. A reward row is matched by table name and rank,
 * for which RewardFields hands back pointers to the coin and gem numbers to write. The record
 * structs start at 0, not at the built-in values, so a field the reply leaves out is not the same
 * as the default of the class.
 */
#pragma once
// Football points per event and the coin and gem rewards of match results, daily rewards and
// weekly ranks: built-in values, overwritten once per run from "get_football_config.jsp".
#include <optional>
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "engine/Behaviour.h"

struct SConfig {
    // Doubles as the marker for the whole score block: 0 here means the points are not taken over,
    // however the other fields are set.
    int football_win = 0;
    int football_lose = 0;
    int football_draw = 0;
    int football_highest_score = 0;
    int football_hot_trick = 0;
    int football_save_goal = 0;
    int football_shame_goal = 0;
    int football_pool_shot_goal = 0;
    int football_overtime_goal = 0;
    int football_long_goal = 0;
    int football_goal_count = 0;
};
REPLY_RECORD(SConfig, football_win, football_lose, football_draw, football_highest_score, football_hot_trick,
             football_save_goal, football_shame_goal, football_pool_shot_goal, football_overtime_goal,
             football_long_goal, football_goal_count)

struct SReward {
    std::string name;   // the reward table
    // Only the pair of name and rank identifies a row; the same rank occurs in several tables.
    int rank = 0;
    int coins = 0;
    int gems = 0;
};
REPLY_RECORD(SReward, name, rank, coins, gems)

struct ScoreConfigResponse {
    SConfig score;
    std::vector<SReward> rewards;
};
REPLY_RECORD(ScoreConfigResponse, score, rewards)

class ScoreConfig : public engine::Behaviour {
public:
    static inline int Football_Win = 10;
    static inline int Football_Lose = 5;
    static inline int Football_Draw = 5;
    static inline int Football_Highest_Score = 10;
    static inline int Football_Hattrick = 20;
    static inline int Football_Save_Goal = 10;
    // The one negative value among the built-in points.
    static inline int Football_Shame_Goal = -10;
    static inline int Football_Pool_Shot_Goal = 15;
    static inline int Football_Overtime_Goal = 20;
    static inline int Football_Long_Goal = 15;
    static inline int Football_Goal_Count = 15;

    // These have no rank in their names; the tables below carry it as the number before _coins or
    // _gems, such as 2 in m3v3_win_2_coins.
    static inline int m1v1_win_coins = 300, m1v1_win_gems = 0, m1v1_lose_coins = 75, m1v1_lose_gems = 0;
    static inline int m2v2_win_1_coins = 500, m2v2_win_2_coins = 200, m2v2_win_1_gems = 0, m2v2_win_2_gems = 0;
    static inline int m2v2_lose_1_coins = 125, m2v2_lose_2_coins = 70, m2v2_lose_1_gems = 0, m2v2_lose_2_gems = 0;
    static inline int m3v3_win_1_coins = 600, m3v3_win_2_coins = 300, m3v3_win_3_coins = 200;
    static inline int m3v3_win_1_gems = 0, m3v3_win_2_gems = 0, m3v3_win_3_gems = 0;
    static inline int m3v3_lose_1_coins = 150, m3v3_lose_2_coins = 75, m3v3_lose_3_coins = 50;
    static inline int m3v3_lose_1_gems = 0, m3v3_lose_2_gems = 0, m3v3_lose_3_gems = 0;
    static inline int daily_1_coins = 10, daily_2_coins = 20, daily_3_coins = 40, daily_4_coins = 80, daily_5_coins = 120;
    static inline int daily_1_gems = 0, daily_2_gems = 0, daily_3_gems = 0, daily_4_gems = 0, daily_5_gems = 0;
    // Overall and country ranks pay gems and no coins by default, while the friends table pays
    // coins and no gems.
    static inline int weeklyOverall_1_coins = 0, weeklyOverall_2_coins = 0, weeklyOverall_3_coins = 0;
    static inline int weeklyOverall_1_gems = 50, weeklyOverall_2_gems = 30, weeklyOverall_3_gems = 20;
    static inline int weeklyCountry_1_coins = 0, weeklyCountry_2_coins = 0, weeklyCountry_3_coins = 0;
    static inline int weeklyCountry_1_gems = 25, weeklyCountry_2_gems = 15, weeklyCountry_3_gems = 10;
    static inline int weeklyFriends_1_coins = 200, weeklyFriends_2_coins = 100, weeklyFriends_3_coins = 50;
    static inline int weeklyFriends_1_gems = 0, weeklyFriends_2_gems = 0, weeklyFriends_3_gems = 0;

    static constexpr float kRetryDelay = 10.0f;

    // A reply read whole, with which of its parts it carries.
    struct Read {
        ScoreConfigResponse response;
        // Needed because a missing score block and one full of zeros leave the same numbers in
        // response.
        bool hasScore = false;
        // Separates a reply without a reward list from one whose list is empty.
        bool hasRewards = false;
    };
    // An empty optional means there is no Read at all, which differs from a Read whose two flags
    // are both false.
    static std::optional<Read> ReadResponse(const std::string& text);
    // Points when score.football_win is not 0 (else logged and kept), then every listed reward.
    static void Apply(const Read& read);
    // The two fields of a reward row and rank; none for a name or rank not in the table.
    static bool RewardFields(const std::string& name, int rank, int*& coins, int*& gems);

    // The values are static and outlive each component, so what one test applies would otherwise
    // carry over into the next.
    static void ResetForTests();

    void OnStart() override;

private:
    engine::Routine getScoreConfig();
};
