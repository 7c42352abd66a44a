// The profile's endpoints: the journal upload "PostGameData", folding each player's records
// into totals kept in the player's row, and the name post "update_name.jsp".
#include <algorithm>
#include <cmath>
#include <map>
#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/WallClock.h"
#include "profile/ActionV0.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalChallengeRecords.h"
#include "profile/JournalSessionRecords.h"
#include "profile/JournalSoccerRecords.h"
#include "profile/JournalStuntRecords.h"
#include "profile/JournalTypes.h"
#include "profile/PostGameDataReturn.h"
#include "tools/devserver/PlayerVideoDays.h"
#include "tools/devserver/StoreTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/MultipartForm.h"
#include "tools/devserver/PlayerTables.h"
#include "tools/devserver/ReplayUploads.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

// The starting totals of a player without usable stored ones. The fuel equals kFullTank, and
// achivements is given a value here because Fold dereferences it without a check.
PostGameDataReturn NewPlayer() {
    PostGameDataReturn totals;
    totals.fuel = 10000;
    totals.level = 1000;
    totals.rank = 10000;
    totals.ad_video_watched_max = 50;
    totals.achivements = Achivements{};
    return totals;
}

// The sum is made in long long and then held between 0 and INT_MAX, so a large journal amount
// stops at the limit instead of wrapping, and a negative one cannot take a total below zero.
void Add(std::int32_t& total, long long amount) {
    total = static_cast<std::int32_t>(std::clamp<long long>(total + amount, 0, INT_MAX));
}

// A full tank in the totals' thousandths of a unit.
constexpr std::int32_t kFullTank = 10 * 1000;

// Like Add, but capped at a full tank: 9500 plus 1000 gives 10000, and the surplus 500 is lost.
void AddFuel(std::int32_t& fuel, long long amount) {
    fuel = static_cast<std::int32_t>(std::clamp<long long>(fuel + amount, 0, kFullTank));
}

// One record into the player's totals; records the stand-in does not count change nothing.
void Fold(const ActionV0& record, PostGameDataReturn& totals) {
    // Needs achivements to hold a value, which TotalsOf ensures. Apart from the fuel reward just
    // below, the first matching record type ends the function, so a new case has to come before a
    // return that would also match it.
    Achivements& a = *totals.achivements;
    // A bought refill filled the tank when it was bought (the store's page): its record, which
    // may come uploads later, fills nothing again.
    if (auto* video = dynamic_cast<const VideoAdWatchedV3*>(&record); video && video->fuelReward && video->car.empty())
        AddFuel(totals.fuel, 1000);
    if (auto* coin = dynamic_cast<const AddCoinV0*>(&record)) return Add(a.coins, coin->coinCount);
    if (auto* share = dynamic_cast<const ShareV0*>(&record)) return Add(a.share_clicked[share->guid], 1);
    // A video that gave fuel above still arrives here, so it both fills the tank and counts as
    // watched. Videos with a car are counted per car, and GrantVideoCars reads those counts.
    if (auto* video = dynamic_cast<const VideoAdWatchedV3*>(&record)) {
        if (video->car.empty()) return Add(a.ad_video_watched, 1);
        return Add(a.car_ad_video_watched[video->car], 1);
    }
    if (auto* air = dynamic_cast<const AirTimeV0*>(&record)) {
        a.air_time_total += air->period;
        a.air_time_best = std::max<double>(a.air_time_best, air->period);
        return;
    }
    if (auto* wall = dynamic_cast<const WallWalkV0*>(&record)) {
        a.football_wall_walk += wall->period;
        return;
    }
    if (auto* wheelie = dynamic_cast<const WheelieV1*>(&record)) {
        a.wheelie += wheelie->period;
        // The total period grows with every wheelie, but this counter only with those whose period
        // is at least 1.
        if (wheelie->period >= 1) Add(a.wheelie_v1, 1);
        return;
    }
    // A deduction costs one whole unit, 1000 thousandths, and stops at an empty tank.
    if (dynamic_cast<const DeductFuelV0*>(&record)) return Add(totals.fuel, -1000);
    if (dynamic_cast<const SessionStartedV4*>(&record)) return;
    if (dynamic_cast<const FootballWinV0*>(&record)) return Add(a.football_win, 1);
    if (dynamic_cast<const FootballLoseV0*>(&record)) return Add(a.football_lose, 1);
    if (dynamic_cast<const FootballDrawV0*>(&record)) return Add(a.football_draw, 1);
    if (dynamic_cast<const GoalV2*>(&record)) return Add(a.goal_count, 1);
    if (dynamic_cast<const DonutV2*>(&record)) return Add(a._360_1, 1);
    if (dynamic_cast<const NosUsedV0*>(&record)) return Add(a.nos_used, 1);
    if (dynamic_cast<const SmokeUsedV0*>(&record)) return Add(a.smoke_used, 1);
    if (dynamic_cast<const EffectUsedV0*>(&record)) return Add(a.effect_used, 1);
    if (dynamic_cast<const SaveDecalV0*>(&record)) return Add(a.save_decal, 1);
    if (dynamic_cast<const VideoRecordedV1*>(&record)) return Add(a.video_recorded, 1);
    if (dynamic_cast<const ProfilePageVisitedV0*>(&record)) return Add(a.profile_page_visited, 1);
    if (dynamic_cast<const CreditVisitV0*>(&record)) return Add(a.credit_visit, 1);
    if (dynamic_cast<const ApplicationStartedV0*>(&record)) return Add(a.application_started, 1);
}

// The journal's coin videos (no car, the coins mark) by the UTC day of their record time.
bool CountCoinVideos(Database& db, const std::string& user, const std::vector<std::unique_ptr<ActionV0>>& records) {
    // Counted per day first, so each day takes one AddCoinVideos call however many videos it has.
    // Time is in days with the time of day as its fraction: 45000.25 and 45000.75 both count for
    // day 45000. Values that are not finite are skipped because they have no day.
    std::map<long long, int> perDay;
    for (const auto& record : records) {
        const auto* video = dynamic_cast<const VideoAdWatchedV3*>(record.get());
        if (video && video->car.empty() && video->coinsReward && std::isfinite(video->Time))
            ++perDay[static_cast<long long>(std::floor(video->Time))];
    }
    for (const auto& [day, count] : perDay)
        if (!AddCoinVideos(db, user, day, count)) return false;
    return true;
}

// Coins the game paid (videos, rewards) reach the store's purse, which the balance sync answers.
bool CreditEarnedCoins(Database& db, const std::string& user, const std::vector<std::unique_ptr<ActionV0>>& records) {
    // Only positive amounts are summed; a record that takes coins away leaves the purse alone.
    // With nothing earned the function succeeds without writing, so it creates no purse row for a
    // player who lacks one.
    long long earned = 0;
    for (const auto& record : records)
        if (const auto* coin = dynamic_cast<const AddCoinV0*>(record.get()); coin && coin->coinCount > 0)
            earned += coin->coinCount;
    if (earned == 0) return true;
    Purse purse = FindPurse(db, user).value_or(Purse{});
    // The sum is held at INT_MAX before it is narrowed to the purse's int.
    purse.Coins = static_cast<int>(std::clamp<long long>(purse.Coins + earned, 0, INT_MAX));
    return PutPurse(db, user, purse);
}

// The waiting time's fuel: a unit per refill interval since the last stored change, up to a
// full tank; the change time moves on by the whole intervals counted (to now once full).
long long RefillByWaitingTime(PostGameDataReturn& totals, long long changedMs, long long nowMs, long long intervalMs) {
    // Example with a 20 minute interval: fuel is 3000 and the last change was 50 minutes ago. Two
    // whole units are counted, fuel becomes 5000 and the change time moves on by 40 minutes, so
    // the remaining 10 minutes still count towards the next unit. A full tank returns now, since
    // no waiting time builds up while it is full.
    if (totals.fuel >= kFullTank || intervalMs <= 0) return nowMs;
    // A change time in the future, as after the clock was set back, gives no units and is kept as
    // it is.
    const long long units = nowMs > changedMs ? (nowMs - changedMs) / intervalMs : 0;
    if (units <= 0) return changedMs;
    // Units are cut to the ten a tank holds before the multiplication, so a very long absence
    // cannot overflow it.
    AddFuel(totals.fuel, std::min<long long>(units, kFullTank / 1000) * 1000);
    return totals.fuel >= kFullTank ? nowMs : changedMs + units * intervalMs;
}

// The configured refill minutes per unit ("FuelSlotRefillTime" of the start-up's variables).
long long RefillIntervalMs(const StateStore& files) {
    // 20 minutes apply when the variable is absent or its text is no number: a throwing stoll
    // leaves minutes unchanged. Parsing with exceptions off gives a discarded value for bad text,
    // which then fails the is_object test.
    long long minutes = 20;
    const auto config = nlohmann::json::parse(files.Load("get_config.json", "{}", &StateStore::IsJsonObject), nullptr, false);
    if (config.is_object() && config.contains("Variables") && config["Variables"].is_array())
        for (const auto& v : config["Variables"])
            if (v.is_object() && v.value("key", "") == "FuelSlotRefillTime") {
                try {
                    minutes = std::stoll(v.value("value", "20"));
                } catch (const std::exception&) {
                }
            }
    // The lower bound of one minute keeps the divisor in RefillByWaitingTime above zero, and the
    // upper one is a day. A value of "30" becomes 1,800,000 milliseconds.
    return std::clamp<long long>(minutes, 1, 24 * 60) * 60'000;
}

// The configured video counts of the cars videos unlock ("ProductConfig" of the start-up's
// configuration): id and count.
std::vector<std::pair<std::string, int>> VideoCounts(const StateStore& files) {
    std::vector<std::pair<std::string, int>> counts;
    const auto config = nlohmann::json::parse(files.Load("get_config.json", "{}", &StateStore::IsJsonObject), nullptr, false);
    if (!config.is_object() || !config.contains("ProductConfig") || !config["ProductConfig"].is_array()) return counts;
    for (const auto& product : config["ProductConfig"]) {
        // A malformed product is passed over by itself, and the others still count.
        if (!product.is_object() || !product.contains("id") || !product["id"].is_string()) continue;
        const auto count = product.find("maxAdCount");
        // Counts of zero or less are left out: with a needed count of 0, GrantVideoCars would hand
        // over the car after its first video.
        if (count != product.end() && count->is_number_integer() && count->get<long long>() > 0)
            counts.emplace_back(product["id"].get<std::string>(), static_cast<int>(std::min<long long>(count->get<long long>(), INT_MAX)));
    }
    return counts;
}

// A car whose videos reached its count is the player's, so the owned-items refresh keeps it.
bool GrantVideoCars(Database& db, const std::string& user, const Achivements& a,
                    const std::vector<std::pair<std::string, int>>& counts) {
    // The watched counts are kept in the totals and not reset here, so a car that reached its
    // count is granted again on later uploads, and GrantProduct has to accept the repeat.
    for (const auto& [id, needed] : counts) {
        const auto watched = a.car_ad_video_watched.find(id);
        if (watched == a.car_ad_video_watched.end() || watched->second < needed) continue;
        // Owned items hang on the purse's row.
        if (!FindPurse(db, user) && !PutPurse(db, user, Purse{})) return false;
        if (!GrantProduct(db, user, {id, "unlocked by videos", 1})) return false;
    }
    return true;
}

// Stored totals replace the new player's only if their text can be read and has achivements;
// otherwise the player starts afresh. Error is cleared because this same object is both stored and
// sent as the reply, where an error text would mark a failure.
PostGameDataReturn TotalsOf(Database& db, const std::string& user) {
    PostGameDataReturn totals = NewPlayer();
    if (auto text = FindGameTotals(db, user)) {
        if (auto stored = ReadPostGameDataReturn(*text); stored && stored->achivements) totals = *stored;
    }
    totals.Error.clear();
    return totals;
}

// Reads and checks the whole upload first, then applies it in one Write, so a missing field or a
// bad journal changes no totals. An upload without an "actions" file is accepted with no records;
// it still gets the waiting time's fuel and the current totals.
DevResponse PostGameData(ServerState& state, const DevRequest& request) {
    Database& db = state.db;
    const StateStore& files = state.files;
    MultipartForm form;
    // A body that is not multipart is taken as an ordinary form, which can carry no journal.
    if (!DecodeMultipart(request.contentType, request.body, form)) form.fields = request.form;
    const std::string missing = MissingField(form.fields, {"user", "accessToken", "userName", "guid", "version", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    const std::string user = form.fields.Get("user");
    std::vector<std::unique_ptr<ActionV0>> records;
    if (auto it = form.files.find("actions"); it != form.files.end()) {
        JournalTypes::initTypes();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(it->second.data());
        if (!JournalReader::Read(bytes, it->second.size(), records)) return ErrorReply("Error", "bad journal");
    }
    // Declared outside the transaction, since the reply is made from the very totals that were
    // stored.
    PostGameDataReturn totals;
    ReplayJournalFold replays(files, user, form.fields.Get("bundle"), form.fields.Get("userName"));
    replays.Prepare(records);
    const long long interval = RefillIntervalMs(state.files);
    const auto videoCounts = VideoCounts(state.files);
    const bool stored = db.Write([&] {
        totals = TotalsOf(db, user);
        const long long now = engine::WallClock::EpochMilliseconds();
        // Refilling comes before the records are folded, so waiting time cannot pay for fuel spent
        // in this upload. With 9000 in the tank, two units waited and one deduction, this order
        // gives 10000 and then 9000; the other would end at 10000. Without a stored change time,
        // now is used and nothing is refilled.
        long long changed = RefillByWaitingTime(totals, FindFuelChangeTime(db, user).value_or(now), now, interval);
        const std::int32_t before = totals.fuel;
        for (const auto& record : records) Fold(*record, totals);
        // A tank that was full counts its next unit from the first drop.
        if (before >= kFullTank && totals.fuel < kFullTank) changed = now;
        // A false from any of these steps ends the write as failed, and the player gets the error
        // reply instead of totals.
        if (!CountCoinVideos(db, user, records) || !CreditEarnedCoins(db, user, records)) return false;
        if (!replays.Fold(db)) return false;
        // Follows the fold, so a car whose last needed video is in this upload is granted at once.
        if (!GrantVideoCars(db, user, *totals.achivements, videoCounts)) return false;
        // Read after CountCoinVideos, so the answer includes today's videos from this journal.
        totals.coin_ads_count = CoinVideosOn(db, user, UtcOleDay());
        return PutGameTotals(db, user, nlohmann::json(totals).dump()) && PutFuelChangeTime(db, user, changed);
    });
    // Told the outcome in both cases and only after the transaction has ended, so it has to stay
    // ahead of the error return.
    replays.Finish(stored);
    if (!stored) return ErrorReply("Error", "cannot store the totals");
    return DevResponse::Json(nlohmann::json(totals).dump() + "\n");
}

// The name is checked before the write, and success is an empty "Error" text.
DevResponse UpdateName(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle", "name", "token"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    if (request.form.Get("name").empty()) return ErrorReply("Error", "empty name");
    // Every reply is JSON text: a name that is not UTF-8 could never be answered.
    if (!StateStore::IsUtf8(request.form.Get("name"))) return ErrorReply("Error", "the name is not UTF-8 text");
    if (!db.Write([&] { return PutPlayerName(db, request.form.Get("userID"), request.form.Get("name")); }))
        return ErrorReply("Error", "cannot store the name");
    return DevResponse::Json(R"({"Error":""})");
}

} // namespace

// The handlers keep references to state and its database, so both must outlive the router.
void RegisterGameDataEndpoints(Router& router, ServerState& state) {
    Database& db = state.db;
    router.Add(kServerBase + "PostGameData", [&state](const DevRequest& request) { return PostGameData(state, request); });
    router.Add(kServerBase + "update_name.jsp", [&db](const DevRequest& request) { return UpdateName(db, request); });
}

} // namespace devserver
