#pragma once
// The journal upload's reply: the player's new totals as the server folds them, and the
// mapping of a reply onto a profile's totals.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "profile/GameDataTotals.h"

// A JSON object of whole counts by name.
using CountMap = std::map<std::string, std::int32_t>;

struct SessionAchivements {};

struct Achivements {
    std::int32_t coins = 0;
    std::int32_t gems = 0;
    std::int32_t football_win = 0;
    std::int32_t football_lose = 0;
    std::int32_t football_draw = 0;
    std::int32_t football_complete_game = 0;
    std::int32_t football_highest_score = 0;
    std::int32_t football_hot_trick = 0;
    std::int32_t football_save_goal = 0;
    std::int32_t football_shame_goal = 0;
    std::int32_t football_pool_shot_goal = 0;
    std::int32_t football_overtime_goal = 0;
    std::int32_t football_long_goal = 0;
    std::int32_t football_extra_time_added = 0;
    std::int32_t football_goal_count = 0;
    std::int32_t football_score = 0;
    bool done_goal = false;
    std::int32_t goal_count = 0;
    std::int32_t easy_cones = 0;
    std::int32_t medium_cones = 0;
    std::int32_t hard_cones = 0;
    std::int32_t multi_cones = 0;
    std::int32_t fire_drift_solo = 0;
    std::int32_t fire_drift_multi = 0;
    std::int32_t fire_drift_multi_5 = 0;
    std::int32_t _360_1 = 0;
    std::int32_t _360_10 = 0;
    std::int32_t _360_20 = 0;
    std::int32_t _360_50 = 0;
    std::int32_t wheelie_v1 = 0;
    double wheelie = 0;
    double football_wall_walk = 0;
    std::int32_t wheelie_1 = 0;
    std::int32_t wheelie_2 = 0;
    std::int32_t wheelie_3 = 0;
    std::int32_t wheelie_4 = 0;
    std::int32_t wheelie_front = 0;
    std::int32_t wheelie_rear = 0;
    std::int32_t wheelie_side = 0;
    std::int32_t one_tyres_burst = 0;
    std::int32_t two_tyres_burst = 0;
    std::int32_t four_tyres_burst = 0;
    std::int32_t airport_burst_1 = 0;
    std::int32_t airport_burst_5 = 0;
    std::int32_t airport_burst_20 = 0;
    std::int32_t airport_burst_200 = 0;
    std::int32_t video_recorded = 0;
    std::int32_t credit_visit = 0;
    std::int32_t nos_used = 0;
    double dune = 0;
    std::int32_t smoke_used = 0;
    std::int32_t effect_used = 0;
    std::int32_t ad_video_watched = 0;
    std::int32_t ad_video_watched_v1 = 0;
    CountMap car_ad_video_watched;
    CountMap share_clicked;
    std::int32_t profile_page_visited = 0;
    std::int32_t application_started = 0;
    bool failed = false;
    std::int32_t snowman_hit = 0;
    std::int32_t snowman_hat_off = 0;
    std::int32_t dune_5_seconds = 0;
    std::int32_t dune_4_seconds = 0;
    std::int32_t dune_3_seconds = 0;
    std::int32_t dune_2_seconds = 0;
    std::int32_t dune_1_seconds = 0;
    std::int32_t falcon_sits_on_car_hood = 0;
    std::int32_t raded_hits = 0;
    double race = 0;
    std::string userID;
    double race2 = 0;
    double air_time_best = 0;
    double air_time_total = 0;
    double online_nos_time_total = 0;
    double online_nos_time_max = 0;
    double online_jump_time_total = 0;
    double online_jump_time_max = 0;
    double online_wallwalk = 0;
    std::int32_t online_game_count = 0;
    std::int32_t online_day_count = 0;
    std::int32_t online_night_count = 0;
    std::int32_t online_win = 0;
    std::int32_t save_decal = 0;
    std::int32_t fly_save_count = 0;
    std::int32_t fly_kick_count = 0;
    std::int32_t lone_ranger_count = 0;
    std::int32_t free_goal_max = 0;
    std::int32_t online_goal = 0;
    std::int32_t online_goal_max = 0;
    std::int32_t supply_used = 0;
    std::int32_t moga_play = 0;
    bool done_wheeldeal = false;
    bool done_RadedHits = false;
    bool done_FalconSitsOnCarHood = false;
    bool done_HatsOff = false;
    bool done_SnowManBursted = false;
    bool done_BulbBurstSingle = false;
    bool done_BlownTire = false;
    bool done_RecordVideo = false;
    bool done_Doughnut = false;
    bool done_Wheelie = false;
    bool done_SideWheel = false;
    CountMap items;
    SessionAchivements session;
};

struct PostGameDataReturn {
    std::int32_t score = 0;
    std::int32_t day_score = 0;
    std::int32_t week_score = 0;
    std::int32_t month_score = 0;
    std::int32_t easy_score = 0;
    std::int32_t hard_score = 0;
    std::int32_t medium_score = 0;
    std::int32_t multi_score = 0;
    std::int32_t competition_score = 0;
    std::optional<Achivements> achivements;
    bool need_avatar = false;
    std::int32_t gold_medals = 0;
    std::int32_t silver_medals = 0;
    std::int32_t bronze_medals = 0;
    std::int32_t ad_video_watched_max = 0;
    std::int32_t rank = 0;
    std::int32_t fuel = 0;
    std::int32_t level = 0;
    std::int32_t level_xp = 0;
    std::int32_t coin_ads_count = 0;
    std::string Error;
};

void from_json(const nlohmann::json& j, SessionAchivements& record);
void to_json(nlohmann::json& j, const SessionAchivements& record);
void from_json(const nlohmann::json& j, Achivements& record);
void to_json(nlohmann::json& j, const Achivements& record);
void from_json(const nlohmann::json& j, PostGameDataReturn& record);
void to_json(nlohmann::json& j, const PostGameDataReturn& record);

// The reply body's first line (up to the first line feed) as a record; none (logged) when it
// is not a JSON object that fits.
std::optional<PostGameDataReturn> ReadPostGameDataReturn(const std::string& body);

// Called in the middle of applying a reply: right after the fuel (and its time stamp) is set,
// and right after the level is set, the totals before each step already replaced.
struct PostGameDataSteps {
    std::function<void()> fuelSet;
    std::function<void()> levelSet;
};

// Replaces the totals with the reply's, in the reply's order; localNowOle becomes the fuel
// time stamp. False, with nothing changed, when the reply has no achivements.
bool ApplyPostGameDataReturn(const PostGameDataReturn& postReply, GameDataTotals& totals, double localNowOle,
                             const PostGameDataSteps& steps = {});
