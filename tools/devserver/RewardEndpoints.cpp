// The reward pages of the stand-in: a player's pending rewards (a new player's come from the
// fixed text "rewards_defaults.json", and one daily reward joins each new UTC day), their
// claims (checked whole before anything changes, then removed, credited and granted in one
// transaction), the daily experience standing, the return reward's products and the
// limited-time offers of "offers.json" with their generated pictures. An empty object in
// either file gives a new player nothing.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "engine/render/Texture2D.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"
#include "tools/devserver/StoreTables.h"

namespace devserver {

// Named, not anonymous: the folder builds in unity batches.
namespace reward_pages {

using json = nlohmann::json;

const std::string kRewardDefaultsFile = "rewards_defaults.json";
const std::string kOffersFile = "offers.json";
const std::string kFootballFile = "football_config.json";
// 86,400,000; dividing epoch milliseconds by it gives a day number that changes at midnight UTC.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// The text used for the defaults file: "rewards" seeds a new player, "daily" turns the daily
// reward on, "dailyXP" is what DailyXp hands out and "returnRewards" is what ReturnRewards lists.
std::string DefaultRewards() {
    // The products are a typed vector, so "Rewards" is a JSON array even with one entry, which is
    // the form AddPending and Claim look for.
    auto reward = [](const char* type, const char* name, const char* message, std::vector<std::string> products) {
        return json{{"Type", type}, {"Name", name}, {"Message", message}, {"Rewards", products}};
    };
    json j;
    j["rewards"] = json::array({
        reward("Daily", "Daily prize", "You won today's prize: pick one", {"jqs_reaper", "coins_50", "gems_5"}),
        reward("JQLevelUpReward", "Level up", "2", {"gems_5"}),
        reward("ClubOwn", "Club reward", "Your club's reward", {"nos_5"}),
        reward("ClubMemberDaily", "Club reward", "Your club's reward", {"smoke_2"}),
        reward("Weekly", "Weekly prize", "Last week's prize", {"jqs_speedback", "smoke_3"}),
    });
    j["daily"] = true;
    j["dailyXP"] = {{"RewardXP", 50}, {"Text", "Daily experience"}, {"Image", ""}};
    j["returnRewards"] = json::array({"jqs_speedback", "nos_99"});
    return j.dump(2) + "\n";
}

// The thumbnail and picture values are names from OfferPictures; a name missing there gets a 404
// from the picture page. expiryHours counts from the offer's first serving, not from a fixed date.
std::string DefaultOffers() {
    json offers = json::array({
        {{"offerId", "starter_pack"}, {"offerTitle", "Starter pack"}, {"offerDesc", "Coins and NOS"},
         {"inAppId", "jqs_starter_pack"}, {"products", {"coins_500", "nos_25"}}, {"expiryHours", 48},
         {"thumbnail", "starter_small"}, {"picture", "starter_big"}},
        {{"offerId", "smoke_week"}, {"offerTitle", "Smoke week"}, {"offerDesc", "Tyre smoke"},
         {"inAppId", "jqs_smoke_week"}, {"products", {"smoke_10"}}, {"expiryHours", 24},
         {"thumbnail", "smoke_small"}, {"picture", "smoke_big"}},
    });
    return json{{"offers", offers}}.dump(2) + "\n";
}

// Parsing is told not to throw; broken text gives a discarded value, which is not an object and so
// becomes {}. Callers can therefore use find and value on the result at once.
json LoadObject(const StateStore& files, const std::string& file, const std::string& defaults) {
    auto j = json::parse(files.Load(file, defaults, &StateStore::IsJsonObject), nullptr, false);
    return j.is_object() ? j : json::object();
}

// The unsigned char parameter matters: tolower is undefined for negative values, which bytes above
// 127 would be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only the text is lowered, so the word must be given in lower case.
bool Contains(const std::string& text, const char* word) { return Lower(text).find(word) != std::string::npos; }

std::int64_t Today() { return engine::WallClock::EpochMilliseconds() / kDayMs; }

// The month is not padded to two digits; that is enough because these texts are compared for
// equality and not sorted.
std::string MonthOf(std::int64_t day) {
    const engine::DateTime d = engine::WallClock::FromEpochMilliseconds(day * kDayMs);
    return std::to_string(d.year) + "-" + std::to_string(d.month);
}

// ---- days seen

void SeeToday(Database& db, const std::string& player) {
    // One row stands for a player's day. DO NOTHING keeps an existing row's flags and experience,
    // so a second visit on the same day resets nothing. TakeToday updates this row and cannot
    // create it, so this must run first.
    const std::int64_t day = Today();
    db.Prepare("INSERT INTO reward_days (player, day, month) VALUES (?, ?, ?) ON CONFLICT (player, day) DO NOTHING")
        .With(player, static_cast<long long>(day), MonthOf(day))
        .Run();
}

// Compares with the month text SeeToday stored, so both must go on using MonthOf.
int DaysThisMonth(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT count(*) FROM reward_days WHERE player = ? AND month = ?");
    return q.With(player, MonthOf(Today())).Step() ? static_cast<int>(q.Int(0)) : 0;
}

// The run of days ending today.
int Streak(Database& db, const std::string& player) {
    // Walks back from today until a day is missing: with today 100 and rows 100, 99 and 97 the run
    // is 2. Without a row for today it is 0, so callers record the day first.
    auto q = db.Prepare("SELECT day FROM reward_days WHERE player = ? ORDER BY day DESC");
    q.With(player);
    std::int64_t expected = Today();
    int run = 0;
    while (q.Step() && q.Int(0) == expected) {
        ++run;
        --expected;
    }
    return run;
}

// Marks the day's flag (daily_given or xp_given) and says whether it was clear.
bool TakeToday(Database& db, const std::string& player, const char* sql) {
    // The statement must take the player and the day, and match only a clear flag. The first call
    // of a day then changes one row and gives true; a repeat changes none and gives false, as does
    // a day without a row. Test and mark are one statement, so nothing can come between them.
    auto q = db.Prepare(sql);
    return q.With(player, static_cast<long long>(Today())).Run() && q.Changes() == 1;
}

// ---- pending rewards

bool AddPending(Database& db, const std::string& player, const json& reward) {
    // Rebuilds the reward from known keys instead of storing it as found: a missing or non-text
    // value becomes "", products that are not text are dropped and other keys are left out.
    // Readers of the stored record can count on this shape.
    json record = json::object();
    for (const char* key : {"Type", "Name", "Message", "ImageURL"})
        record[key] = reward.contains(key) && reward[key].is_string() ? reward[key].get<std::string>() : "";
    record["Rewards"] = json::array();
    if (const auto products = reward.find("Rewards"); products != reward.end() && products->is_array())
        for (const auto& p : *products)
            if (p.is_string()) record["Rewards"].push_back(p);
    return db.Prepare("INSERT INTO pending_rewards (player, record) VALUES (?, ?)").With(player, record.dump()).Run();
}

// Looks for the "Daily" row whose rank is the day. If several match, the last one wins; with none
// the amount is 0.
int DailyCoins(const json& football, int day) {
    int found = 0;
    if (const auto rows = football.find("rewards"); rows != football.end() && rows->is_array())
        for (const auto& row : *rows)
            if (row.is_object() && row.value("name", "") == "Daily" && row.value("rank", 0) == day)
                found = row.value("coins", 0);
    return found;
}

// A new player's defaults once, and the day's daily reward once per UTC day.
bool FillPending(ServerState& state, const std::string& player) {
    // Must run inside a write: false makes the whole write fail, so that a player is not marked as
    // seeded with part of the defaults.
    const json defaults = LoadObject(state.files, kRewardDefaultsFile, DefaultRewards());
    auto seeded = state.db.Prepare("INSERT INTO reward_players (player) VALUES (?) ON CONFLICT (player) DO NOTHING");
    if (!seeded.With(player).Run()) return false;
    // The insert changes a row only for a player not seen before. The mark does not depend on the
    // list, so a player first seen while the file held no rewards does not get them later.
    if (seeded.Changes() == 1)
        if (const auto list = defaults.find("rewards"); list != defaults.end() && list->is_array())
            for (const auto& reward : *list)
                if (reward.is_object() && !AddPending(state.db, player, reward)) return false;
    // The day's row has to exist before the flag is taken and the streak is counted below.
    SeeToday(state.db, player);
    // The switch is tested first, so while it is off the day's flag stays clear, and the reward
    // can still be given if it is turned on the same day.
    if (defaults.value("daily", false) &&
        TakeToday(state.db, player, "UPDATE reward_days SET daily_given = 1 WHERE player = ? AND day = ? AND daily_given = 0")) {
        // The reward day cycles from 1 to 5: streaks 1 and 5 give days 1 and 5, 6 gives 1 again
        // and 7 gives 2. The lower bound of 1 keeps the remainder from going negative if no day
        // was counted.
        const int day = (std::max(1, Streak(state.db, player)) - 1) % 5 + 1;
        const json football = LoadObject(state.files, kFootballFile, "{}");
        // The message carries the day number as text. The product is built like "coins_100", so
        // AmountOf can read the amount back when it is claimed.
        const json daily = {{"Type", "JQDailyReward"}, {"Name", "Daily reward"}, {"Message", std::to_string(day)},
                            {"Rewards", {"coins_" + std::to_string(DailyCoins(football, day))}}};
        if (!AddPending(state.db, player, daily)) return false;
    }
    return true;
}

// The id is the row's key and is kept apart from the stored record; GetRewards adds it to the
// reply as "ID", and claims name rewards by it.
struct Pending {
    long long id = 0;
    json record;
};

// Oldest first. A row whose record does not parse as an object is left out, so it can be neither
// shown nor claimed.
std::vector<Pending> PendingOf(Database& db, const std::string& player) {
    std::vector<Pending> out;
    auto q = db.Prepare("SELECT id, record FROM pending_rewards WHERE player = ? ORDER BY id");
    q.With(player);
    while (q.Step()) {
        json record = json::parse(q.Text(1), nullptr, false);
        if (record.is_object()) out.push_back({q.Int(0), std::move(record)});
    }
    return out;
}

DevResponse GetRewards(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundleVersion", "bundleVersionCode", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    const std::string player = request.form.Get("userID");
    std::vector<Pending> pending;
    // A write although the page answers a query, because fetching may seed the player and add the
    // day's reward. The list is read in the same transaction and so includes what was just added.
    if (!state.db.Write([&] {
            if (!FillPending(state, player)) return false;
            pending = PendingOf(state.db, player);
            return true;
        }))
        return ErrorReply("Error", "cannot store the rewards");
    json list = json::array();
    for (auto& p : pending) {
        p.record["ID"] = p.id;
        list.push_back(p.record);
    }
    return DevResponse::Json(json{{"WinRewards", list}, {"Error", ""}}.dump());
}

// ---- claims

int AmountOf(const std::string& product) {
    // Reads the digits after the last underscore: "coins_500" gives 500, while "jqs_reaper",
    // "coins_" and a name without an underscore give 0.
    const auto cut = product.rfind('_');
    if (cut == std::string::npos || cut + 1 == product.size()) return 0;
    const std::string digits = product.substr(cut + 1);
    // At most ten digits fit a long long with room to spare, so stoll cannot overflow; longer
    // numbers count as 0.
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) || digits.size() > 10)
        return 0;
    // Ten digits can still exceed an int: "9999999999" becomes 2147483647.
    return static_cast<int>(std::min<long long>(std::stoll(digits), INT_MAX));
}

// Adds in 64 bits and then clamps, so 2147483600 plus 100 stops at 2147483647 instead of
// overflowing, and a balance does not fall below 0.
void AddSaturating(int& balance, int amount) {
    balance = static_cast<int>(std::clamp<long long>(static_cast<long long>(balance) + amount, 0, INT_MAX));
}

// Amounts go to the purse by kind; anything else is owned.
bool Credit(Database& db, const std::string& player, const std::string& product, Purse& purse) {
    // The first word found anywhere in the name decides, so the order of this list matters for a
    // name holding two of them. "nos_25" adds 25 to Nos. This changes only the purse in memory;
    // the caller has to store it.
    const std::pair<const char*, int*> kinds[] = {{"nos", &purse.Nos}, {"smoke", &purse.Smoke}, {"effect", &purse.Effect},
                                                  {"gems", &purse.Gems}, {"coins", &purse.Coins}};
    for (const auto& [word, balance] : kinds)
        if (Contains(product, word)) {
            AddSaturating(*balance, AmountOf(product));
            return true;
        }
    // Reached by names such as "jqs_reaper" that hold none of the words; these go straight to the
    // database as one item with the source "reward".
    return GrantProduct(db, player, {product, "reward", 1});
}

DevResponse ClaimError(const std::string& text) { return DevResponse::Json(json{{"Message", ""}, {"Error", text}}.dump()); }

// The two lists run in parallel: products[i] is the choice made from reward ids[i]. Everything
// that can be checked without the database is checked before the write begins.
DevResponse Claim(ServerState& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing = MissingField(form, {"userID", "accessToken", "bundle", "competitionIDs", "products"});
    if (!missing.empty()) return ClaimError("missing field " + missing);
    // Parse errors give a discarded value instead of an exception, and the array checks below
    // refuse it.
    const json ids = json::parse(form.Get("competitionIDs"), nullptr, false);
    const json products = json::parse(form.Get("products"), nullptr, false);
    if (!ids.is_array() || ids.empty() || !std::all_of(ids.begin(), ids.end(), [](const json& i) { return i.is_number_integer(); }))
        return ClaimError("competitionIDs is not a list of ids");
    if (!products.is_array() || !std::all_of(products.begin(), products.end(), [](const json& p) { return p.is_string(); }))
        return ClaimError("products is not a list of texts");
    // Equal sizes make products[i] valid for every id below; since ids is not empty, an empty
    // product list is refused here too.
    if (products.size() != ids.size()) return ClaimError("as many products as ids are needed");
    const std::string player = form.Get("userID");
    // Keeps the reason for a refusal apart from a storage failure, as the callback returns false
    // for both.
    std::string refused;
    const bool stored = state.db.Write([&] {
        // Read inside the write, so the rewards checked are the ones deleted below and a reward
        // already claimed is no longer found.
        const std::vector<Pending> pending = PendingOf(state.db, player);
        std::vector<std::pair<long long, std::string>> claims;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const long long id = ids[i].get<long long>();
            const auto reward = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.id == id; });
            if (reward == pending.end()) {
                refused = "no pending reward " + std::to_string(id);
                return false;
            }
            // Case is ignored in the match, but the reward's own spelling is kept in offered, and
            // that is what is recorded and credited.
            const std::string wanted = Lower(products[i].get<std::string>());
            std::string offered;
            for (const auto& p : reward->record.value("Rewards", json::array()))
                if (p.is_string() && Lower(p.get<std::string>()) == wanted) offered = p.get<std::string>();
            // One reward gives one product, so an id listed twice, as in [7, 7], is refused with
            // the same text as a product the reward does not hold. This loop writes nothing, so a
            // bad entry at the end leaves the earlier ones unclaimed.
            if (offered.empty() || std::any_of(claims.begin(), claims.end(), [&](const auto& c) { return c.first == id; })) {
                refused = "reward " + std::to_string(id) + " does not offer " + products[i].get<std::string>();
                return false;
            }
            claims.emplace_back(id, offered);
        }
        // A player without a purse starts from a default one.
        Purse purse = FindPurse(state.db, player).value_or(Purse{});
        bool ok = PutPurse(state.db, player, purse);   // owned items hang on the purse's row
        // Once ok is false the remaining statements are skipped, and the false result fails the
        // write.
        for (const auto& [id, product] : claims) {
            ok = ok && state.db.Prepare("DELETE FROM pending_rewards WHERE id = ? AND player = ?").With(id, player).Run();
            ok = ok && state.db.Prepare("INSERT INTO claimed_rewards (id, player, product) VALUES (?, ?, ?)").With(id, player, product).Run();
            ok = ok && Credit(state.db, player, product, purse);
        }
        // The credits so far exist only in the local purse; this second store saves them.
        return ok && PutPurse(state.db, player, purse);
    });
    // Tested before stored, since a refusal also makes the write fail and would otherwise be
    // reported as a storage error.
    if (!refused.empty()) return ClaimError(refused);
    if (!stored) return ClaimError("cannot store the claim");
    return DevResponse::Json(json{{"Message", "claimed"}, {"Error", ""}}.dump());
}

// ---- daily experience and the return reward

DevResponse DailyXp(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    const std::string player = request.form.Get("userID");
    const json defaults = LoadObject(state.files, kRewardDefaultsFile, DefaultRewards());
    const json xp = defaults.value("dailyXP", json::object());
    // A dailyXP that is not an object, or a negative amount, counts as 0, which switches the award
    // off; the later lookups in xp then run only when it is an object.
    const int amount = xp.is_object() ? std::max(0, xp.value("RewardXP", 0)) : 0;
    // Starts as the answer for a day with nothing to give; the award and the counts are filled in
    // during the write.
    json reply = {{"RewardDays", 0}, {"ConsecutiveDays", 0}, {"RewardXP", 0}, {"TotalXP", 0},
                  {"Text", "No rewards"}, {"Image", ""}, {"Error", ""}};
    // Only a request without "version" can collect the day's experience; one that sends it just
    // reads the standing.
    const bool overlay = !request.form.Has("version");
    const bool stored = state.db.Write([&] {
        // Today's row must exist for the flag and the experience to be stored, and it makes today
        // count in both day figures.
        SeeToday(state.db, player);
        // The flag is taken last, so a request that cannot collect, or an amount of 0, does not
        // use up the day.
        if (overlay && amount > 0 &&
            TakeToday(state.db, player, "UPDATE reward_days SET xp_given = 1 WHERE player = ? AND day = ? AND xp_given = 0")) {
            state.db.Prepare("UPDATE reward_days SET xp = ? WHERE player = ? AND day = ?")
                .With(amount, player, static_cast<long long>(Today()))
                .Run();
            reply["RewardXP"] = amount;
            reply["Text"] = xp.value("Text", "");
            reply["Image"] = xp.value("Image", "");
        }
        // Summed after the award, so today's amount is included: 50 on each of three days gives
        // 150.
        auto total = state.db.Prepare("SELECT coalesce(sum(xp), 0) FROM reward_days WHERE player = ?");
        if (total.With(player).Step()) reply["TotalXP"] = total.Int(0);
        reply["RewardDays"] = DaysThisMonth(state.db, player);
        reply["ConsecutiveDays"] = Streak(state.db, player);
        return true;
    });
    if (!stored) return ErrorReply("Error", "cannot store the day");
    return DevResponse::Json(reply.dump());
}

// Reads the products from the file and records nothing, so repeated requests get the same list
// while the file stays the same.
DevResponse ReturnRewards(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundleVersion", "bundleVersionCode", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    const json defaults = LoadObject(state.files, kRewardDefaultsFile, DefaultRewards());
    json list = json::array();
    if (const auto products = defaults.find("returnRewards"); products != defaults.end() && products->is_array())
        for (const auto& p : *products)
            if (p.is_string()) list.push_back(p);
    return DevResponse::Json(json{{"Rewards", list}, {"Error", ""}}.dump());
}

// ---- offers

// The generated pictures by name: a card-sized gradient with a band, one colour per name.
const std::vector<std::pair<std::string, engine::Color>>& OfferPictures() {
    // The small and big picture of an offer share a colour; their names must match the thumbnail
    // and picture values in the offers file.
    static const std::vector<std::pair<std::string, engine::Color>> pictures = {
        {"starter_small", {0.95f, 0.6f, 0.1f, 1}}, {"starter_big", {0.95f, 0.6f, 0.1f, 1}},
        {"smoke_small", {0.3f, 0.7f, 0.95f, 1}},   {"smoke_big", {0.3f, 0.7f, 0.95f, 1}},
    };
    return pictures;
}

// Draws 96 by 64 or 256 by 160 pixels, stored row by row, and returns the PNG's bytes as a string
// for use as a reply body.
std::string PictureBytes(const engine::Color& colour, bool big) {
    const int w = big ? 256 : 96, h = big ? 160 : 64;
    std::vector<engine::Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Brightness rises with y from 0.55 to just under 1: with 64 rows the last has about
            // 0.99.
            const float shade = 0.55f + 0.45f * static_cast<float>(y) / static_cast<float>(h);
            // The white band covers rows 22 to 31 of 64, or 54 to 79 of 160.
            const bool band = y > h / 3 && y < h / 2;
            pixels[static_cast<std::size_t>(y * w + x)] =
                band ? engine::Color(1, 1, 1, 1) : engine::Color(colour.r * shade, colour.g * shade, colour.b * shade, 1);
        }
    engine::Texture2D texture(w, h);
    texture.SetPixels(pixels);
    const auto png = texture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

DevResponse OfferPicture(const DevRequest& request) {
    // The name is only compared with the table and serves as no path, so an unlisted one simply
    // ends in the 404.
    const std::string name = request.form.Get("name");
    for (const auto& [known, colour] : OfferPictures())
        if (known == name) {
            DevResponse response;
            // The size follows from the name: "_big" in it selects the large picture.
            response.body = PictureBytes(colour, name.find("_big") != std::string::npos);
            response.contentType = "image/png";
            return response;
        }
    return DevResponse::Status(404, "no such picture");
}

// Each offer's start is its first serving on the stand-in's clock; it ends expiryHours later.
std::int64_t OfferStart(Database& db, const std::string& offerId) {
    // The insert keeps an earlier start, and the query then reads whichever is stored. The key is
    // the offer alone, so all players share one start and a later player gets what remains of the
    // time.
    const std::int64_t now = engine::WallClock::EpochMilliseconds();
    db.Prepare("INSERT INTO offer_starts (offer_id, start_ms) VALUES (?, ?) ON CONFLICT (offer_id) DO NOTHING")
        .With(offerId, static_cast<long long>(now))
        .Run();
    auto q = db.Prepare("SELECT start_ms FROM offer_starts WHERE offer_id = ?");
    return q.With(offerId).Step() ? q.Int(0) : now;
}

DevResponse Offers(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle", "platform", "version"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const json file = LoadObject(state.files, kOffersFile, DefaultOffers());
    // Built from the host the request named, so the picture links lead back to the address the
    // client already reached.
    const std::string base = "http://" + request.host + kStoreVerificationBase + "offer_picture.jsp?name=";
    json offers = json::array();
    // A write, because an offer's first serving stores its start.
    const bool stored = state.db.Write([&] {
        if (const auto list = file.find("offers"); list != file.end() && list->is_array())
            for (const auto& o : *list) {
                // Without a text id an offer can have no start, so such an entry is skipped and
                // the rest are still served.
                if (!o.is_object() || !o.contains("offerId") || !o["offerId"].is_string()) continue;
                const std::string id = o["offerId"];
                json offer = {{"type", o.value("type", 0)},
                              {"offerId", id},
                              {"offerTitle", o.value("offerTitle", "")},
                              {"offerDesc", o.value("offerDesc", "")},
                              {"inAppId", o.value("inAppId", "")},
                              {"products", o.value("products", json::array())},
                              {"thumbnailUrl", base + o.value("thumbnail", "")},
                              {"offerImageUrl", base + o.value("picture", "")},
                              {"purchased", o.value("purchased", false)},
                              {"adOnly", o.value("adOnly", false)}};
                const double hours = o.value("expiryHours", 0.0);
                // 48 hours add 172,800,000 ms to the start, and half an hour adds 1,800,000. With
                // 0 hours or fewer the text is empty, meaning no end, and no start is stored.
                offer["expiryTime"] = hours > 0 ? std::to_string(OfferStart(state.db, id) + static_cast<std::int64_t>(hours * 3600000.0)) : "";
                offers.push_back(offer);
            }
        return true;
    });
    if (!stored) return ErrorReply("error", "cannot store the offers");
    // The server's time goes out as text in milliseconds from the same clock as expiryTime, so a
    // client can work out the time left without trusting its own clock.
    return DevResponse::Json(
        json{{"offers", offers}, {"serverTime", std::to_string(engine::WallClock::EpochMilliseconds())}, {"error", ""}}.dump());
}

} // namespace reward_pages

using namespace reward_pages;

// The handlers hold the state by reference, so it must outlive the router. Both default texts are
// handed over before any page is added.
void RegisterRewardEndpoints(Router& router, ServerState& state) {
    state.files.EnsureDefault(kRewardDefaultsFile, DefaultRewards());
    state.files.EnsureDefault(kOffersFile, DefaultOffers());
    router.Add(kServerBase + "get_daily_xp.jsp", [&state](const DevRequest& r) { return DailyXp(state, r); });
    router.Add(kStoreVerificationBase + "get_rewards.jsp", [&state](const DevRequest& r) { return GetRewards(state, r); });
    router.Add(kStoreVerificationBase + "claim_reward.jsp", [&state](const DevRequest& r) { return Claim(state, r); });
    // Despite its route, this page answers the return reward; the daily reward arrives among the
    // pending ones from "get_rewards.jsp".
    router.Add(kStoreVerificationBase + "get_daily_rewards.jsp", [&state](const DevRequest& r) { return ReturnRewards(state, r); });
    router.Add(kStoreVerificationBase + "get_offers.jsp", [&state](const DevRequest& r) { return Offers(state, r); });
    // Captures no state, since the pictures are drawn from the fixed table on each request.
    router.Add(kStoreVerificationBase + "offer_picture.jsp", [](const DevRequest& r) { return OfferPicture(r); });
}

} // namespace devserver
