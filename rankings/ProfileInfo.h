/*
 * Holds one player's profile as flat fields and offers them to a visitor under their reply keys.
 * The visitor gets each member by reference, so the same listing can serve code that fills the
 * record and code that reads it. A member the visitor leaves alone keeps its default: empty text,
 * an empty list or zero.
 */
#pragma once
// The public profile of a player as "profile_info_jq.jsp" answers it.
#include <string>
#include <vector>

struct ProfileInfo {
    std::string name;
    std::vector<std::string> cars_owned;
    // This date and last_online are kept as the text received; nothing here parses them.
    std::string join_date;
    std::string last_online;
    std::string avatar_url;
    std::string country;
    int level = 0;
    int coins = 0;
    int gems = 0;
    int xp = 0;
    int football_score = 0;
    int football_goal_count = 0;
    int football_win = 0;
    int football_lose = 0;
    int football_draw = 0;
    int football_complete_game = 0;
    int football_highest_score = 0;
    int football_hot_trick = 0;
    int football_save_goal = 0;
    int football_shame_goal = 0;
    int football_pool_shot_goal = 0;
    int football_overtime_goal = 0;
    int football_long_goal = 0;
    double football_wall_walk = 0.0;
    int replay_hash = 0;
    int replay_like = 0;
    std::string replay_thumbnail;
    // Travels in the same record as the data, so it can be looked at before the other fields are
    // used.
    std::string error;

    // The visitor must accept a key with a string, a list of strings, an int or a double. The keys
    // are the reply's format, so renaming a member must leave its key as it is, and a new member
    // stays unseen by visitors until it is listed here.
    template <class V>
    void Visit(V& v) {
        v("name", name); v("cars_owned", cars_owned); v("join_date", join_date);
        v("last_online", last_online); v("avatar_url", avatar_url); v("country", country);
        v("level", level); v("coins", coins); v("gems", gems); v("xp", xp);
        v("football_score", football_score); v("football_goal_count", football_goal_count);
        v("football_win", football_win); v("football_lose", football_lose); v("football_draw", football_draw);
        v("football_complete_game", football_complete_game); v("football_highest_score", football_highest_score);
        v("football_hot_trick", football_hot_trick); v("football_save_goal", football_save_goal);
        v("football_shame_goal", football_shame_goal); v("football_pool_shot_goal", football_pool_shot_goal);
        v("football_overtime_goal", football_overtime_goal); v("football_long_goal", football_long_goal);
        v("football_wall_walk", football_wall_walk); v("replay_hash", replay_hash); v("replay_like", replay_like);
        v("replay_thumbnail", replay_thumbnail); v("error", error);
    }
};
