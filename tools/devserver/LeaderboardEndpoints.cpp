// The leaderboard endpoints: every board in one "GetScore5" reply and the public player
// profiles from the database, the competitions from a data file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/InboxProfile.h"
#include "tools/devserver/LeaderboardCompetitions.h"
#include "tools/devserver/LeaderboardTables.h"
#include "tools/devserver/LeaderboardWeekly.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

// The bundle a request posts and the game key of the stored page are the same text, so one name
// serves both.
const std::string& kSiblingBundle = kSiblingScoresGame;
const std::string kIdSeparator = "_#$_";

// The order counts: DefaultScores uses a board's position here to shift its players and scores.
const char* const kBoards[] = {"easy_scores", "medium_scores", "hard_scores", "multi_scores", "overall_scores",
                               "country_scores", "day_scores", "week_scores", "month_scores", "competition_scores",
                               "like_scores", "goal_scores", "friends_scores", "week_friends_scores",
                               "week_country_scores"};

// Builds a whole sample page in the form PutScorePage accepts. The prefix goes on the names only,
// so both games' pages share the same player ids.
std::string DefaultScores(const std::string& prefix) {
    const char* names[] = {"Nadia", "Orrin", "Tamsin", "Yusuf", "Brannock", "Leilani", "Kasimir", "Odette"};
    const char* countries[] = {"US", "DE", "GB", "EG", "FR", "SA", "AE", "IR"};
    ordered j;
    j["succeed"] = true;
    for (const char* rank : {"rank", "easy_rank", "medium_rank", "hard_rank", "multi_rank", "country_rank", "day_rank",
                             "week_score", "week_rank", "month_rank", "competition_rank", "like_rank", "goal_rank",
                             "friends_rank", "week_friends_rank", "week_country_rank"})
        j[rank] = 0;
    j["country_code"] = "";
    int board = 0;
    for (const char* key : kBoards) {
        auto rows = ordered::array();
        for (int i = 0; i < 8; ++i) {
            const int who = (i + board) % 8;
            // Exactly the five fields RowOf demands; one more or one less and PutScorePage refuses
            // the page. Board 2 starts with player 2 at 4980 and ends with player 1 at 1830, and
            // no player appears twice on a board.
            rows.push_back({{"name", prefix + names[who]},
                            {"score", 5000 - 450 * i - 10 * board},
                            {"guid", "sample-" + std::to_string(who)},
                            {"facebookID", ""},
                            {"country_code", countries[who]}});
        }
        j[key] = rows;
        ++board;
    }
    return j.dump(2) + "\n";
}

// The cone challenge's form: "limit" rows per board, 1 to 100.
std::optional<std::size_t> ConeLimit(const std::string& text) {
    // At most three digits reach stoi, so it can neither throw nor overflow. "007" passes as 7,
    // while "1000", "-5" and an empty text are refused.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int limit = std::stoi(text);
    if (limit < 1 || limit > 100) return std::nullopt;
    return static_cast<std::size_t>(limit);
}

DevResponse Scores(Database& db, const DevRequest& request) {
    // The cone challenge's board posts its counts and a row limit instead of the player's id.
    const bool cones = request.form.Get("app") == "Tolmek";
    // The required fields follow the form in use, so a cone request is not refused for lacking a
    // userID.
    const std::string missing =
        cones ? MissingField(request.form, {"limit", "bundle"}) : MissingField(request.form, {"userID", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    std::size_t rows = kBoardPageRows;
    if (cones) {
        const auto limit = ConeLimit(request.form.Get("limit"));
        if (!limit) return ErrorReply("error", "limit must be 1 to 100");
        rows = *limit;
    }
    // A bundle other than the sibling's, whatever it is, is answered with this game's page.
    const bool sibling = request.form.Get("bundle") == kSiblingBundle;
    // Without a stored page, or when reading it fails, there is no value and the sample page is
    // sent instead.
    const auto page = ScorePage(db, sibling ? kSiblingBundle : "", rows);
    // One line: the game reads the first.
    return DevResponse::Json(page ? *page : nlohmann::json::parse(DefaultScores(sibling ? "H-" : "")).dump());
}

// Looks for a player in three steps: a stored profile, the inbox, then a made-up profile. An
// unknown player therefore gets a usable answer, and only a missing field gives an error.
DevResponse Profile(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "myID"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string withBundle = request.form.Get("userID");
    // Cuts the id at the separator: "abc_#$_xyz" becomes "abc". Without a separator find gives
    // npos and the whole id is kept.
    const std::string plain = withBundle.substr(0, withBundle.find(kIdSeparator));
    // The full id goes first, so a profile stored under it wins over one stored under the short
    // id.
    for (const std::string& key : {withBundle, plain}) {
        // A missing record becomes an empty text, which does not parse, so the object test below
        // covers both absent and unreadable profiles.
        auto j = nlohmann::json::parse(FindProfile(state.db, key).value_or(""), nullptr, false);
        if (j.is_object()) {
            j["error"] = "";
            return DevResponse::Json(j.dump());
        }
    }
    // A player the inbox has met keeps the name and country it knows.
    if (auto known = InboxProfile(state.db, plain)) return *known;
    ordered j;
    // The sample boards use ids with this prefix, so opening one of their players shows a fitting
    // name.
    j["name"] = plain.rfind("sample-", 0) == 0 ? "Sample driver" : "Player";
    j["cars_owned"] = ordered::array();
    for (const char* field : {"level", "coins", "gems", "xp", "football_score", "football_goal_count", "football_win",
                              "football_lose", "football_draw", "replay_hash", "replay_like"})
        j[field] = 0;
    j["replay_thumbnail"] = "";
    j["error"] = "";
    return DevResponse::Json(j.dump());
}

} // namespace

// Prepares the editable files, queues the sample boards and adds the routes. Most handlers keep a
// reference to state, so it must outlive the router.
void RegisterLeaderboardEndpoints(Router& router, ServerState& state) {
    state.files.EnsureDefault(kCompetitionFile, DefaultCompetitions());
    state.files.EnsureDefault(kWeeklyResultsFile, DefaultWeeklyResults());
    // The sample boards, until a page is there (imported or made).
    state.defaults.push_back([](Database& db) {
        // A page already there is left alone, which keeps its scores when this runs again. The
        // first page that cannot be stored stops the loop and reports failure.
        for (const auto& [game, prefix] : {std::pair{std::string(), ""}, std::pair{kSiblingBundle, "H-"}})
            if (!HasScorePage(db, game) && !PutScorePage(db, game, DefaultScores(prefix))) return false;
        return true;
    });
    router.Add(kServerBase + "GetScore5", [&state](const DevRequest& r) { return Scores(state.db, r); });
    router.Add(kServerBase + "get_competition_2.jsp", [&state](const DevRequest& r) { return CompetitionReply(state.files, r); });
    // Registered after the player pages: this time event, with last week's results, is the one served.
    router.Add(kServerBase + "get_time_event.jsp", [&state](const DevRequest& r) { return WeeklyTimeEvent(state.files, r); });
    // Captures nothing, as the picture depends on the request alone.
    router.Add(kServerBase + kCompetitionPicture, [](const DevRequest& r) { return CompetitionPicture(r); });
    router.Add(kServerBase + "profile_info_jq.jsp", [&state](const DevRequest& r) { return Profile(state, r); });
}

} // namespace devserver
