/*
 * Answers the weekly time event with the time left until next Monday and a player's results of
 * last week. The results come from a state file that is loaded on each request, with built-in
 * sample results as its default text. Values of the wrong type are replaced in the reply rather
 * than refused, so a slip in the edited file does not break it.
 */
#include "tools/devserver/LeaderboardWeekly.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "tools/devserver/Replies.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

// Gives a duration in milliseconds, not a point in time, counted to Monday 00:00 UTC. It is above
// zero and at most seven days.
long long UntilNextMonday() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto today = floor<days>(now);
    const weekday day{sys_days(today)};
    // Monday (1) gives 7 % 7 = 0, Wednesday (3) gives 5 and Sunday (7) gives 1.
    const int ahead = (8 - static_cast<int>(day.iso_encoding())) % 7;
    // On a Monday today's midnight has already come, so the target is a full week ahead.
    const auto next = sys_days(today) + days(ahead == 0 ? 7 : ahead);
    return duration_cast<milliseconds>(next - now).count();
}

// Ten ranked rows, 140 points apart, rotated by offset. Offset 6 with a top of 2600 runs from
// player 6 at 2600 to player 5 at 1340. The modulus 10 must match the length of both tables.
ordered SamplePlayers(int offset, int scoreTop) {
    static const char* names[] = {"Nadia", "Orrin", "Tamsin", "Yusuf", "Brannock", "Leilani", "Kasimir", "Odette",
                                  "Ilse", "Marek"};
    static const char* countries[] = {"US", "DE", "GB", "EG", "FR", "SA", "AE", "IR", "US", "DE"};
    ordered list = ordered::array();
    for (int i = 0; i < 10; ++i) {
        const int who = (i + offset) % 10;
        list.push_back({{"userID", "sample-" + std::to_string(who)}, {"name", names[who]}, {"country", countries[who]},
                        {"score", scoreTop - 140 * i}, {"rank", i + 1}, {"avatar", ""}});
    }
    return list;
}

// The week a player gets: the file's entry under the id, else its "default".
ordered WeekFor(const StateStore& state, const std::string& userID) {
    auto file = ordered::parse(state.Load(kWeeklyResultsFile, DefaultWeeklyResults(), &StateStore::IsJsonObject), nullptr,
                               false);
    // The built-in text is made by dump(), so it can be parsed here without the no-throw form.
    if (!file.is_object()) file = ordered::parse(DefaultWeeklyResults());
    // A player's entry replaces the default week as a whole. One holding only "last_score" yields
    // ranks of 0 and empty lists, not the default's values.
    if (file.contains("players") && file["players"].is_object() && file["players"].contains(userID) &&
        file["players"][userID].is_object())
        return file["players"][userID];
    return file.contains("default") && file["default"].is_object() ? file["default"] : ordered::object();
}

} // namespace

const std::string& DefaultWeeklyResults() {
    static const std::string text = [] {
        ordered week;
        week["last_score"] = 1250;
        week["last_friend_rank"] = 3;
        week["last_country_rank"] = 12;
        week["last_overall_rank"] = 40;
        week["lastWeekOverall"] = SamplePlayers(0, 4800);
        week["lastWeekCountry"] = SamplePlayers(3, 3900);
        week["lastWeekFriends"] = SamplePlayers(6, 2600);
        ordered file;
        file["default"] = week;
        // The empty object shows a person editing the file where the entries of single players go.
        file["players"] = ordered::object();
        return file.dump(2) + "\n";
    }();
    return text;
}

DevResponse WeeklyTimeEvent(const StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const ordered week = WeekFor(state, request.form.Get("userID"));
    ordered j;
    j["now"] = "";
    j["nextDay"] = "";
    j["nextWeek"] = std::to_string(UntilNextMonday());
    j["nextMonth"] = "";
    // A missing or non-integer value becomes 0, so all four fields are in the reply as numbers.
    for (const char* key : {"last_score", "last_friend_rank", "last_country_rank", "last_overall_rank"})
        j[key] = week.contains(key) && week[key].is_number_integer() ? week[key] : ordered(0);
    for (const char* key : {"lastWeekOverall", "lastWeekCountry", "lastWeekFriends"})
        j[key] = week.contains(key) && week[key].is_array() ? week[key] : ordered::array();
    return DevResponse::Json(j.dump());
}

} // namespace devserver
