/*
 * Answers requests for weekly competitions and draws the pictures they name. A request parses the
 * state file into a local copy, which is completed in place (times, picture addresses) before its
 * end times sort it into ended and open entries. Completion has to come first, because the id and
 * end-time readers expect a "Detail" object. The reply is one chosen competition with the ids of
 * the ended ones added. The default file text is built once from the same sample ranking that
 * supplies the winners.
 */
#include "tools/devserver/LeaderboardCompetitions.h"

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ImageCodec.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using json = nlohmann::json;

constexpr long long kDayMs = 86400000LL;

long long NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// This week's Monday 00:00 UTC, in epoch milliseconds.
long long MondayMs() {
    using namespace std::chrono;
    // Rounding down to whole days gives midnight UTC, since system_clock counts from the Unix
    // epoch without a time zone.
    const auto today = floor<days>(system_clock::now());
    const weekday day{sys_days(today)};
    // The ISO number runs from Monday 1 to Sunday 7, so a Thursday (4) goes back 3 days and a
    // Monday stays where it is.
    const auto monday = sys_days(today) - days(day.iso_encoding() - 1);
    return duration_cast<milliseconds>(monday.time_since_epoch()).count();
}

// Reads a time kept as decimal text. A JSON number, an empty text or one out of range gives
// nullopt, which Complete treats as a time to fill in.
std::optional<long long> ReadMs(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const long long ms = std::stoll(text, &used);
        // stoll stops at the first character it cannot use: "12ab" reads 12 with used at 2 of 4,
        // and is refused here.
        if (used == text.size()) return ms;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The competitions of the file: its "competitions" list, or a file of one reply as a list of one.
json Competitions(const StateStore& state) {
    // With exceptions off, a text that does not parse becomes a discarded value, which is not an
    // object and so ends as an empty list.
    auto file = json::parse(state.Load(kCompetitionFile, DefaultCompetitions(), &StateStore::IsJsonObject), nullptr, false);
    if (!file.is_object()) return json::array();
    if (file.contains("competitions") && file["competitions"].is_array()) return file["competitions"];
    return json::array({file});
}

// Empty times are this week's; relative picture addresses are served by the stand-in.
void Complete(json& competition, const std::string& host) {
    if (!competition.is_object()) competition = json::object();
    // Indexing creates "Detail" when it is missing, and the next line turns that null into an
    // object. IdOf and Ended rely on this.
    json& detail = competition["Detail"];
    if (!detail.is_object()) detail = json::object();
    const long long monday = MondayMs();
    if (!ReadMs(detail.value("Start", json()))) detail["Start"] = std::to_string(monday);
    // The end is exclusive: next Monday 00:00, seven days after this week's start. Start and End
    // are filled independently of each other.
    if (!ReadMs(detail.value("End", json()))) detail["End"] = std::to_string(monday + 7 * kDayMs);
    // Leaves an address alone when it is empty, already absolute or not a text, and when the
    // request named no host to build on.
    auto absolute = [&](json& address) {
        if (!address.is_string() || host.empty()) return;
        const std::string text = address.get<std::string>();
        if (text.empty() || text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) return;
        address = "http://" + host + kServerBase + text;
    };
    // The contains test keeps the indexing from adding a null field for a picture the entry does
    // not have.
    for (const char* key : {"ImageURL", "ImageURL2"})
        if (detail.contains(key)) absolute(detail[key]);
    if (competition.contains("Top") && competition["Top"].is_array())
        for (auto& entry : competition["Top"])
            if (entry.is_object() && entry.contains("image_url")) absolute(entry["image_url"]);
}

// Gives 0 for a missing or non-integer ID. Needs a competition that has been through Complete, as
// value() throws on a "Detail" that is not an object.
int IdOf(const json& competition) {
    const json& id = competition.contains("Detail") ? competition["Detail"].value("ID", json()) : json();
    return id.is_number_integer() ? id.get<int>() : 0;
}

bool Ended(const json& completed, long long now) {
    const auto end = ReadMs(completed.at("Detail").value("End", json()));
    // A competition whose End equals now has not ended yet; it must lie strictly in the past.
    return end && *end < now;
}

// The picture address stays relative here, so the stored defaults do not depend on a host;
// Complete adds the host for each request.
json Player(const char* name, int score, const char* guid, const char* country, const std::string& picture) {
    return {{"name", name}, {"score", score}, {"guid", guid}, {"country_code", country},
            {"image_url", picture.empty() ? "" : kCompetitionPicture + "?name=" + picture}, {"update_time", ""}};
}

// Eight sample rows, best first, with the players rotated by offset. Offset 3 starts with player 3
// at 3200 - 60 = 3140 and ends with player 2 at 1040. The offset must not be negative, as it takes
// part in the array index.
json Ranking(int offset) {
    static const char* names[] = {"Nadia", "Orrin", "Tamsin", "Yusuf", "Brannock", "Leilani", "Kasimir", "Odette"};
    static const char* countries[] = {"US", "DE", "GB", "EG", "FR", "SA", "AE", "IR"};
    json top = json::array();
    for (int i = 0; i < 8; ++i) {
        const int who = (i + offset) % 8;
        const std::string guid = "sample-" + std::to_string(who);
        top.push_back(Player(names[who], 3200 - 300 * i - 20 * offset, guid.c_str(), countries[who],
                             i < 3 ? "winner-" + std::to_string(who) : ""));
    }
    return top;
}

json EndedCompetition(int id, const char* name, long long start) {
    json detail = {{"ID", id}, {"Name", name}, {"Start", std::to_string(start)}, {"End", std::to_string(start + 7 * kDayMs)},
                   {"ImageURL", kCompetitionPicture + "?name=cup-" + std::to_string(id)}, {"Type", "weekly"},
                   {"ImageURL2", ""}, {"CompetitionURL", ""}, {"NumberOfWinners", 3}, {"Rewards", json::array()},
                   {"Message", "You have won this on competition"}};
    json top = Ranking(id);
    // Keeps the first three of the eight rows. They match NumberOfWinners and are the ones Ranking
    // gives a picture.
    top.erase(top.begin() + 3, top.end());
    return {{"Detail", detail}, {"Top", top}, {"Rank", 0}, {"Score", 0}};
}

} // namespace

const std::string& DefaultCompetitions() {
    static const std::string text = [] {
        // Fixed past weeks (Mondays of 2026) so that a person can read and edit them.
        const long long jan5 = 1767571200000LL;
        // Start and End stay empty in the file so that Complete sets them anew on each request;
        // this cup therefore keeps running from week to week.
        json running = {{"Detail", {{"ID", 3}, {"Name", "Drift king cup"}, {"Start", ""}, {"End", ""},
                                    {"ImageURL", kCompetitionPicture + "?name=cup-3"},
                                    {"Type", "weekly"},
                                    {"ImageURL2", kCompetitionPicture + "?name=poster-3"},
                                    {"CompetitionURL", "https://example.com/competition"},
                                    {"NumberOfWinners", 3},
                                    {"Rewards", {"car_gt", "car_rally", "car_challenger"}},
                                    {"Message", "You have won this on competition"}}},
                        {"Top", Ranking(3)}, {"Rank", 0}, {"Score", 0}};
        // The second cup starts seven days after the first, exactly when the first one ends.
        json file = {{"competitions", {EndedCompetition(1, "New year cup", jan5), EndedCompetition(2, "Winter sprint", jan5 + 7 * kDayMs), running}}};
        return file.dump(2) + "\n";
    }();
    return text;
}

DevResponse CompetitionReply(const StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    json all = Competitions(state);
    // One reading of the clock serves the ended list, the choice and the "Now" field, so that they
    // cannot disagree within a reply.
    const long long now = NowMilliseconds();
    json list = json::array();
    for (auto& competition : all) {
        Complete(competition, request.host);
        if (Ended(competition, now)) list.push_back(IdOf(competition));
    }
    // Null means nothing chosen. Completed entries are objects, so none of them can be mistaken
    // for it.
    json chosen;
    if (request.form.Has("id")) {
        const std::string id = request.form.Get("id");
        // Ids are compared as text, so "03" does not find 3. With duplicate ids the later entry in
        // the file wins.
        for (const auto& competition : all)
            if (std::to_string(IdOf(competition)) == id) chosen = competition;
        if (chosen.is_null()) return ErrorReply("Error", "no such competition");
    } else {
        // The last entry in file order that has not ended wins.
        for (const auto& competition : all)
            if (!Ended(competition, now)) chosen = competition;
        if (chosen.is_null()) {
            // None running: the last one, with no times.
            chosen = all.empty() ? json::object() : all.back();
            chosen["Detail"]["Start"] = "-1";
            chosen["Detail"]["End"] = "-1";
        }
    }
    // Set after the choice, so these three replace fields of the same name that the file may hold.
    chosen["list"] = list;
    chosen["Now"] = std::to_string(now);
    chosen["Error"] = "";
    return DevResponse::Json(chosen.dump());
}

DevResponse CompetitionPicture(const DevRequest& request) {
    const std::string name = request.form.Get("name");
    if (name.empty()) return DevResponse::Status(404);
    const std::size_t seed = std::hash<std::string>{}(name);
    engine::Picture picture;
    picture.width = picture.height = 64;
    picture.rgba.resize(64u * 64u * 4u);
    // Each channel takes different bits of the hash and lands in 80 to 239, which fits a byte. A
    // seed of 1000 gives r = 80 + 40 = 120, g = 80 + 3 = 83 and b = 80.
    const std::uint8_t r = static_cast<std::uint8_t>(80 + seed % 160), g = static_cast<std::uint8_t>(80 + (seed >> 8) % 160),
                       b = static_cast<std::uint8_t>(80 + (seed >> 16) % 160);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // True inside a filled disc of radius 14 around (32, 26), or in the bar below it, x 11
            // to 53 and y 45 to 63. Other pixels get a third of the colour, so the shape stands
            // out for every seed.
            const bool ring = (x - 32) * (x - 32) + (y - 26) * (y - 26) < 14 * 14 || (y > 44 && std::abs(x - 32) < 22);
            // Rows follow each other with four bytes a pixel: x 1, y 2 starts at (128 + 1) * 4 =
            // 516.
            std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
            p[0] = ring ? r : static_cast<std::uint8_t>(r / 3);
            p[1] = ring ? g : static_cast<std::uint8_t>(g / 3);
            p[2] = ring ? b : static_cast<std::uint8_t>(b / 3);
            p[3] = 255;
        }
    const auto bytes = engine::ImageCodec::EncodePNG(picture);
    DevResponse response = DevResponse::Text(std::string(bytes.begin(), bytes.end()));
    // Replaces the type set by Text. The body string carries its length, so zero bytes in the PNG
    // do not cut it short.
    response.contentType = "image/png";
    return response;
}

} // namespace devserver
