/*
 * Turns the server's reply to posted game data into a record and copies that record into the
 * player's totals. ReadPostGameDataReturn parses the text through the from_json functions here,
 * and the to_json functions write the same layout back. ApplyPostGameDataReturn then runs a fixed
 * series of Apply helpers, each filling one group of totals. Their order matters: the badges read
 * a total written by the first helper, and the fuel and level callbacks run while later totals
 * still hold their old values. A reply without achivements changes nothing.
 */
#include "profile/PostGameDataReturn.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "core/ReadReply.h"
#include "engine/NumberText.h"

// Maps and nested records are read here; the plain fields through ReplyField.
namespace {

// An absent or null map leaves the field as it was, and any other non-object throws. The counts
// are gathered in a local map first, so an exception on a bad value leaves the field untouched. On
// success the new map replaces the old one; nothing is merged.
void ReadCounts(const nlohmann::json& j, const char* name, CountMap& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw std::invalid_argument(std::string("not an object: ") + name);
    CountMap counts;
    for (const auto& [key, value] : it->items()) counts[key] = reply_detail::Number<std::int32_t>(value);
    field = std::move(counts);
}

} // namespace

// The member's name is also its JSON key, unusual spellings included, so renaming a member changes
// what is read and written. Both macros rely on the enclosing function naming its parameters
// reply_json and reply_record.
#define READ_FIELD(name) ReplyField(reply_json, #name, reply_record.name);
#define WRITE_FIELD(name) reply_json[#name] = reply_record.name;

// The session's content is ignored on reading and written as an empty object, so the key keeps its
// place without carrying data.
void from_json(const nlohmann::json&, SessionAchivements&) {}
void to_json(nlohmann::json& j, const SessionAchivements&) { j = nlohmann::json::object(); }

// NLOHMANN_JSON_PASTE accepts a limited number of arguments, so the plain fields are split over
// two calls. A new plain field must be added here and to the same list in to_json, or it will be
// lost in one direction.
void from_json(const nlohmann::json& reply_json, Achivements& reply_record) {
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(READ_FIELD, coins, gems, football_win, football_lose, football_draw, football_complete_game, football_highest_score, football_hot_trick, football_save_goal, football_shame_goal, football_pool_shot_goal, football_overtime_goal, football_long_goal, football_extra_time_added, football_goal_count, football_score, done_goal, goal_count, easy_cones, medium_cones, hard_cones, multi_cones, fire_drift_solo, fire_drift_multi, fire_drift_multi_5, _360_1, _360_10, _360_20, _360_50, wheelie_v1, wheelie, football_wall_walk, wheelie_1, wheelie_2, wheelie_3, wheelie_4, wheelie_front, wheelie_rear, wheelie_side, one_tyres_burst, two_tyres_burst, four_tyres_burst, airport_burst_1, airport_burst_5, airport_burst_20, airport_burst_200, video_recorded, credit_visit, nos_used, dune))
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(READ_FIELD, smoke_used, effect_used, ad_video_watched, ad_video_watched_v1, profile_page_visited, application_started, failed, snowman_hit, snowman_hat_off, dune_5_seconds, dune_4_seconds, dune_3_seconds, dune_2_seconds, dune_1_seconds, falcon_sits_on_car_hood, raded_hits, race, userID, race2, air_time_best, air_time_total, online_nos_time_total, online_nos_time_max, online_jump_time_total, online_jump_time_max, online_wallwalk, online_game_count, online_day_count, online_night_count, online_win, save_decal, fly_save_count, fly_kick_count, lone_ranger_count, free_goal_max, online_goal, online_goal_max, supply_used, moga_play, done_wheeldeal, done_RadedHits, done_FalconSitsOnCarHood, done_HatsOff, done_SnowManBursted, done_BulbBurstSingle, done_BlownTire, done_RecordVideo, done_Doughnut, done_Wheelie, done_SideWheel))
    ReadCounts(reply_json, "car_ad_video_watched", reply_record.car_ad_video_watched);
    ReadCounts(reply_json, "share_clicked", reply_record.share_clicked);
    ReadCounts(reply_json, "items", reply_record.items);
    // An absent or null session is skipped, leaving the record's own value.
    if (auto it = reply_json.find("session"); it != reply_json.end() && !it->is_null()) it->get_to(reply_record.session);
}

// Mirrors from_json. The maps need no helper in this direction, because the library converts them
// to objects itself.
void to_json(nlohmann::json& reply_json, const Achivements& reply_record) {
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(WRITE_FIELD, coins, gems, football_win, football_lose, football_draw, football_complete_game, football_highest_score, football_hot_trick, football_save_goal, football_shame_goal, football_pool_shot_goal, football_overtime_goal, football_long_goal, football_extra_time_added, football_goal_count, football_score, done_goal, goal_count, easy_cones, medium_cones, hard_cones, multi_cones, fire_drift_solo, fire_drift_multi, fire_drift_multi_5, _360_1, _360_10, _360_20, _360_50, wheelie_v1, wheelie, football_wall_walk, wheelie_1, wheelie_2, wheelie_3, wheelie_4, wheelie_front, wheelie_rear, wheelie_side, one_tyres_burst, two_tyres_burst, four_tyres_burst, airport_burst_1, airport_burst_5, airport_burst_20, airport_burst_200, video_recorded, credit_visit, nos_used, dune))
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(WRITE_FIELD, smoke_used, effect_used, ad_video_watched, ad_video_watched_v1, profile_page_visited, application_started, failed, snowman_hit, snowman_hat_off, dune_5_seconds, dune_4_seconds, dune_3_seconds, dune_2_seconds, dune_1_seconds, falcon_sits_on_car_hood, raded_hits, race, userID, race2, air_time_best, air_time_total, online_nos_time_total, online_nos_time_max, online_jump_time_total, online_jump_time_max, online_wallwalk, online_game_count, online_day_count, online_night_count, online_win, save_decal, fly_save_count, fly_kick_count, lone_ranger_count, free_goal_max, online_goal, online_goal_max, supply_used, moga_play, done_wheeldeal, done_RadedHits, done_FalconSitsOnCarHood, done_HatsOff, done_SnowManBursted, done_BulbBurstSingle, done_BlownTire, done_RecordVideo, done_Doughnut, done_Wheelie, done_SideWheel))
    WRITE_FIELD(car_ad_video_watched)
    WRITE_FIELD(share_clicked)
    WRITE_FIELD(items)
    reply_json["session"] = reply_record.session;
}

// achivements is optional: absent or null leaves it unset, which ApplyPostGameDataReturn later
// takes as nothing to apply.
void from_json(const nlohmann::json& reply_json, PostGameDataReturn& reply_record) {
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(READ_FIELD, score, day_score, week_score, month_score, easy_score, hard_score, medium_score, multi_score, competition_score, need_avatar, gold_medals, silver_medals, bronze_medals, ad_video_watched_max, rank, fuel, level, level_xp, coin_ads_count, Error))
    if (auto it = reply_json.find("achivements"); it != reply_json.end() && !it->is_null()) {
        // Checked before conversion because find on a JSON value that isn't an object finds
        // nothing, so an array or a number could otherwise pass as a record of defaults.
        if (!it->is_object()) throw std::invalid_argument("achivements is not an object");
        reply_record.achivements = it->get<Achivements>();
    }
}

// The achivements key is written only when the record holds one, so a reply read without it is
// also written without it.
void to_json(nlohmann::json& reply_json, const PostGameDataReturn& reply_record) {
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(WRITE_FIELD, score, day_score, week_score, month_score, easy_score, hard_score, medium_score, multi_score, competition_score, need_avatar, gold_medals, silver_medals, bronze_medals, ad_video_watched_max, rank, fuel, level, level_xp, coin_ads_count, Error))
    if (reply_record.achivements) reply_json["achivements"] = *reply_record.achivements;
}

#undef READ_FIELD
#undef WRITE_FIELD

// Only the text before the first line break is parsed, so anything on later lines is ignored.
// Without a line break find returns npos and substr takes the whole body.
std::optional<PostGameDataReturn> ReadPostGameDataReturn(const std::string& body) {
    return ReadReplyText<PostGameDataReturn>(body.substr(0, body.find('\n')));
}

namespace {

// Sums of two server counts, kept inside the int range.
int Sum(std::int32_t a, std::int32_t b) {
    // One operand is widened to 64 bits before adding, so the sum itself cannot overflow:
    // 2147483647 + 1 is clamped back to 2147483647 rather than turning negative.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT_MIN, INT_MAX));
}

// A server time narrowed to a float field, kept inside the float range.
float Narrow(double value) { return static_cast<float>(std::clamp(value, -double{FLT_MAX}, double{FLT_MAX})); }

// Runs first, because ApplyBadges reads HotTrickCount from the totals. The experience values come
// from the reply itself, and the coins, gems and football counts from its achivements.
void ApplyCounts(const PostGameDataReturn& r, const Achivements& a, GameDataTotals& t) {
    t.FootballDrawCount = a.football_draw;
    t.CompleteGameCount = a.football_complete_game;
    t.HighestScoreCount = a.football_highest_score;
    t.HotTrickCount = a.football_hot_trick;
    t.SaveGoalCount = a.football_save_goal;
    t.ShameGoalCount = a.football_shame_goal;
    t.PoolShotCount = a.football_pool_shot_goal;
    t.OverTimeGoalsCount = a.football_overtime_goal;
    t.LongGoalCount = a.football_long_goal;
    t.ExtraTimeAddedCount = a.football_extra_time_added;
    t.GoalsCount = a.football_goal_count;
    t.Score = a.football_score;
    t.done_Goal = a.done_goal;
    t.GoalCount = a.goal_count;
    // Each cone count adds two parts of the reply: 40 easy_cones and an easy_score of 2 give 42.
    // The result replaces the old total, so applying the same reply twice doesn't count it twice.
    t.ConeEasyCount = Sum(a.easy_cones, r.easy_score);
    t.ConeMediumCount = Sum(a.medium_cones, r.medium_score);
    t.ConeHardCount = Sum(a.hard_cones, r.hard_score);
    t.ConeMultiCount = Sum(a.multi_cones, r.multi_score);
    t.MYXP = r.score;
    t.day_xp = r.day_score;
    t.week_xp = r.week_score;
    t.month_xp = r.month_score;
    t.competition_xp = r.competition_score;
    t.Coins = a.coins;
    t.Gems = a.gems;
    t.FootballWinCount = a.football_win;
    t.FootballLoseCount = a.football_lose;
}

// Fuel and level arrive as whole thousandths: 12500 becomes 12.5. Each callback is optional and
// runs right after its value is written.
void ApplyFuelAndLevel(const PostGameDataReturn& r, GameDataTotals& t, double localNowOle, const PostGameDataSteps& steps) {
    t.Fuel = static_cast<float>(r.fuel) / 1000.0f;
    // Written before fuelSet so that a callback working out the refill countdown sees the new fuel
    // together with the time it belongs to. The level is still the old one at that point.
    t.LastSyncTime = localNowOle;
    if (steps.fuelSet) steps.fuelSet();
    t.Level = static_cast<float>(r.level) / 1000.0f;
    // LevelXP and CoinAdsCount are written after this, so the callback must not count on their new
    // values.
    if (steps.levelSet) steps.levelSet();
    t.LevelXP = r.level_xp;
    t.CoinAdsCount = r.coin_ads_count;
}

// Durations go through Narrow because the totals hold them as floats; the counts and done_ values
// are copied as they are.
void ApplyStunts(const Achivements& a, GameDataTotals& t) {
    t.wheelie_v1 = a.wheelie_v1;
    t.WheeliePeriod = Narrow(a.wheelie);
    t.WallWalkPeriod = Narrow(a.football_wall_walk);
    t.AirTimeBest = Narrow(a.air_time_best);
    t.AirTimeTotal = Narrow(a.air_time_total);
    t.Wheelie1 = a.wheelie_1;
    t.Wheelie2 = a.wheelie_2;
    t.Wheelie3 = a.wheelie_3;
    t.Wheelie4 = a.wheelie_4;
    t.done_Wheelie = a.done_Wheelie;
    t.done_SideWheel = a.done_SideWheel;
    t.done_BlownTire = a.done_BlownTire;
    t.done_BulbBurstSingle = a.done_BulbBurstSingle;
    t.done_Doughnut = a.done_Doughnut;
    t.done_RecordVideo = a.done_RecordVideo;
    t.TyreBurst2 = a.two_tyres_burst;
    t.TyreBurst4 = a.four_tyres_burst;
    t.BulbBurst5 = a.airport_burst_5;
    t.BulbBurst20 = a.airport_burst_20;
    t.BulbBurst200 = a.airport_burst_200;
    t.Donut10 = a._360_10;
    t.Donut20 = a._360_20;
    t.Donut50 = a._360_50;
    t.FireDriftSolo = a.fire_drift_solo;
    t.FireDriftMulti = a.fire_drift_multi;
    t.FireDriftMulti5 = a.fire_drift_multi_5;
    t.VideoRecordedCount = a.video_recorded;
    t.CreditVisit = a.credit_visit;
}

void ApplyWorldAndVideos(const PostGameDataReturn& r, const Achivements& a, GameDataTotals& t) {
    // Kept as text, not as a number, and formatted with a default NumberLocale instead of one
    // chosen by the caller.
    t.DuneTime = engine::NumberText::Format(a.dune, engine::NumberLocale{});
    t.dune_1_seconds = a.dune_1_seconds;
    t.dune_2_seconds = a.dune_2_seconds;
    t.dune_3_seconds = a.dune_3_seconds;
    t.dune_4_seconds = a.dune_4_seconds;
    t.dune_5_seconds = a.dune_5_seconds;
    t.snowman_hit = a.snowman_hit;
    t.done_SnowManBursted = a.done_SnowManBursted;
    t.snowman_hat_off = a.snowman_hat_off;
    t.done_HatsOff = a.done_HatsOff;
    // Set without a condition, since this point is reached only for a reply that carried
    // achivements.
    t.DidValidateScore = 1;
    t.gold_medals = r.gold_medals;
    t.silver_medals = r.silver_medals;
    t.bronze_medals = r.bronze_medals;
    t.ad_video_watched_max = r.ad_video_watched_max;
    // Two separate counters are shown as one: 7 and 5 give 12, held inside the int range by Sum.
    t.ad_video_watched = Sum(a.ad_video_watched, a.ad_video_watched_v1);
    // The whole map is replaced, so a key that is absent from the reply's map disappears from the
    // totals. The same holds for share_clicked below.
    t.ad_video_watched_cars = a.car_ad_video_watched;
    t.profile_page_visited = a.profile_page_visited;
    t.falcon_sits_on_car_hood = a.falcon_sits_on_car_hood;
    t.done_FalconSitsOnCarHood = a.done_FalconSitsOnCarHood;
    t.raded_hits = a.raded_hits;
    t.done_RadedHits = a.done_RadedHits;
    t.raceTime = a.race;
    t.rank = r.rank;
    t.share_clicked = a.share_clicked;
}

// A time beyond the float range ends at the float limit instead of making the conversion
// undefined. ApplyBadges tests the reply's own values, not these narrowed ones.
void ApplyOnline(const Achivements& a, GameDataTotals& t) {
    t.totalOnlineNosTime = Narrow(a.online_nos_time_total);
    t.sessionBestOnlineNosTime = Narrow(a.online_nos_time_max);
    t.totalOnlineJumpTime = Narrow(a.online_jump_time_total);
    t.sessionBestOnlineJumpTime = Narrow(a.online_jump_time_max);
    t.WallWalkPeriodOnline = Narrow(a.online_wallwalk);
    t.totalOnlineGamesCount = a.online_game_count;
    t.onlineDayModeCount = a.online_day_count;
    t.onlineNightModeCount = a.online_night_count;
    t.winOnlineGamesCount = a.online_win;
    t.saveDecalCount = a.save_decal;
    t.onlineGoalsCount = a.online_goal;
    t.freeGoalMax = a.free_goal_max;
    t.onlineGoalMax = a.online_goal_max;
    t.flyGoalKickCount = a.fly_kick_count;
    t.freeModeCount = a.lone_ranger_count;
    t.flyGoalSaveCount = a.fly_save_count;
}

// Times in seconds.
void ApplyBadges(const Achivements& a, GameDataTotals& t) {
    // The badges are worked out anew from each reply rather than only switched on, so one goes off
    // again if the server sends a lower count.
    t.firstTimeOnlineGoal = a.online_goal > 0;
    // For whole counts, "> 9" means ten or more.
    t.loneRanger = a.free_goal_max > 9;
    t.warmingUp = a.online_win > 0;
    t.Veteran = a.online_game_count >= 100;
    t.KingOfTheField = a.online_win >= 30;
    t.Champion = a.online_win >= 100;
    // Seconds become minutes here: 300 / 60 reaches 5 and earns the badge, while 299 falls short.
    // GoTurbo uses the same limit, and FlyingMarvel needs 600 seconds.
    t.wallRun = a.online_wallwalk / 60 >= 5;
    t.Nightwalker = a.online_night_count > 9;
    t.Daywalker = a.online_day_count > 9;
    t.ArtisticStreak = a.save_decal > 0;
    t.FlyingKick = a.fly_kick_count > 0;
    t.FlyingSave = a.fly_save_count > 0;
    t.GoTurbo = a.online_nos_time_total / 60 >= 5;
    t.FlyingMarvel = a.online_jump_time_total / 60 >= 10;
    // Halving the time doubles the limit: 20 is the least value that passes here, and 100 the
    // least for RocketRage.
    t.NitroHungry = a.online_nos_time_max * 0.5 >= 10;
    t.RocketRage = a.online_nos_time_max * 0.5 >= 50;
    t.Rampage = a.online_goal_max > 9;
    t.BeastMode = a.online_goal_max > 14;
    t.WheelDeal = a.done_wheeldeal;
    // Reads the total instead of the reply, so it depends on ApplyCounts having run before.
    t.Hattrick = t.HotTrickCount > 0;
}

} // namespace

// Returns false and leaves the totals alone when achivements is absent, even if the reply carries
// fuel, level or scores. Otherwise the totals are changed in place, so the callbacks in steps see
// them partly updated; the true result comes once every group is written.
bool ApplyPostGameDataReturn(const PostGameDataReturn& postReply, GameDataTotals& totals, double localNowOle,
                             const PostGameDataSteps& steps) {
    if (!postReply.achivements) return false;
    const Achivements& a = *postReply.achivements;
    // Keep this call ahead of ApplyBadges, which would otherwise judge Hattrick by the previous
    // count.
    ApplyCounts(postReply, a, totals);
    ApplyFuelAndLevel(postReply, totals, localNowOle, steps);
    ApplyStunts(a, totals);
    ApplyWorldAndVideos(postReply, a, totals);
    ApplyOnline(a, totals);
    ApplyBadges(a, totals);
    return true;
}
