// Start-up endpoints: server configuration, device information, computer-driver names,
// football tables, scheduled events and the connectivity probe pages.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "startup/AINamesConfig.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"
#include "tools/devserver/StoreTables.h"

namespace devserver {

namespace {

// The three constants feed only DefaultConfig. Changing them does not alter a get_config.json that
// already exists.
constexpr int kStoreCarVideos = 5;   // rewarded videos that unlock a store car
constexpr const char* kShareCar = "jqs_jetfire";
constexpr int kShareCarShares = 3;

using ordered = nlohmann::ordered_json;

// The configuration variables the game has built-in values for, at those values.
std::string DefaultConfig() {
    // Numbers and booleans are kept as strings too, because each value is written out as the
    // "value" text of a key/value pair.
    const std::vector<std::pair<const char*, const char*>> variables = {
        {"CoinsPerVideoAd", "25"},          {"MaxCoinAdsPerDay", "5"},
        {"EnableEveryplayInSolo", "true"},  {"EveryplayInMultiplayer", "true"},
        {"EnableSwitchMasterServer", "true"}, {"EnableMultiplayerFixV0", "true"},
        {"EnableSaveHistory", "true"},      {"FindMatchRange1", "100"},
        {"FindMatchRange2", "1000"},        {"FindMatchRange3", "10000"},
        {"FindMatchRangRetryCount", "4"},   {"IOSUnderReview", "false"},
        {"ChatMessageInterval", "5"},       {"UseWebRooms", "true"},
        {"SteeringSensitivity", "1.0"},     {"AccelerometerSensitivity", "1.0"},
        {"JoypadSensitivity", "1.0"},       {"JoystickSensitivity", "0.5"},
        {"DefaultControlType", "Joypad"},   {"TotalFuelSlots", "10"},
        {"FuelSlotRefillTime", "20"},       {"offerIntervalInHours", "4"},
    };
    // The ordered JSON type keeps keys in the order they are added, where the library's default
    // type sorts them; the written file then reads in the order of this code.
    ordered j;
    j["MultiVersion"] = 1;
    // The cars a player may earn instead of buying: the line-up's locked car and its store cars.
    j["ProductConfig"] = ordered::array({ordered{{"id", "car_gt"}, {"maxAdCount", 3}, {"maxShareCount", 0}}});
    // A store car a player earns by sharing its invitation link three times; the others by
    // videos.
    for (const auto& car : GarageStoreCars()) {
        // Picks one way to earn each car: the share car gets maxAdCount 0 and maxShareCount 3,
        // another store car gets 5 and 0.
        const bool shared = car.id == kShareCar;
        j["ProductConfig"].push_back(ordered{{"id", car.id}, {"maxAdCount", shared ? 0 : kStoreCarVideos},
                                             {"maxShareCount", shared ? kShareCarShares : 0}});
    }
    j["Variables"] = ordered::array();
    // Becomes a list of objects such as {"key": "TotalFuelSlots", "value": "10"}, not one object
    // with the variables as keys.
    for (const auto& [key, value] : variables) j["Variables"].push_back({{"key", key}, {"value", value}});
    j["Error"] = "";
    return j.dump(2) + "\n";
}

std::string DefaultDeviceInfo() {
    ordered j;
    j["Details"] = {{"DeviceQuality", 100}, {"Multiplayer", -1}};
    j["Error"] = "";
    j["MultiplayerMessage"] = "";
    return j.dump(2) + "\n";
}

// One name per line, with a newline after the last one as well. This is plain text, so the file is
// checked as UTF-8 and not as JSON.
std::string DefaultNames() {
    std::string text;
    for (const auto& name : AINamesConfig::BuiltInNames()) text += name + "\n";
    return text;
}

// Builds two parts: "score", a map from event name to points, and "rewards", a flat list with one
// entry for each name and rank.
std::string DefaultFootball() {
    ordered score = {
        {"football_win", 10},         {"football_lose", 5},         {"football_draw", 5},
        {"football_highest_score", 10}, {"football_hot_trick", 20}, {"football_save_goal", 10},
        {"football_shame_goal", -10}, {"football_pool_shot_goal", 15}, {"football_overtime_goal", 20},
        {"football_long_goal", 15},   {"football_goal_count", 15},
    };
    // A compact form of the rewards: a pair's place in the list is its rank, so inserting one in
    // the middle moves the later ranks down.
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> coinsGems;   // by rank from 1
    };
    // Pairs are coins, then gems. TeamWin_2v2 expands to rank 1 with 500 coins and rank 2 with
    // 200, both with 0 gems.
    const std::vector<Row> rows = {
        {"TeamWin_1v1", {{300, 0}}},
        {"TeamLose_1v1", {{75, 0}}},
        {"TeamWin_2v2", {{500, 0}, {200, 0}}},
        {"TeamLose_2v2", {{125, 0}, {70, 0}}},
        {"TeamWin_3v3", {{600, 0}, {300, 0}, {200, 0}}},
        {"TeamLose_3v3", {{150, 0}, {75, 0}, {50, 0}}},
        {"Daily", {{10, 0}, {20, 0}, {40, 0}, {80, 0}, {120, 0}}},
        {"Weekly_Overall", {{0, 50}, {0, 30}, {0, 20}}},
        {"Weekly_Country", {{0, 25}, {0, 15}, {0, 10}}},
        {"Weekly_Friends", {{200, 0}, {100, 0}, {50, 0}}},
    };
    // Flattens the rows in order. The index starts at 0 and the rank at 1, hence the + 1 below.
    ordered rewards = ordered::array();
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.coinsGems.size(); ++i)
            rewards.push_back({{"name", row.name},
                               {"rank", static_cast<int>(i) + 1},
                               {"coins", row.coinsGems[i].first},
                               {"gems", row.coinsGems[i].second}});
    ordered j;
    j["score"] = score;
    j["rewards"] = rewards;
    return j.dump(2) + "\n";
}

std::string DefaultEvents() { return "{\n  \"Events\": []\n}\n"; }

// A JSON endpoint served from its state file once the form has every field the game sends.
Handler JsonFromState(StateStore& state, std::string file, std::string (*defaults)(), std::string errorKey,
                      std::vector<const char*> required) {
    // The handler runs long after registration, so it owns its file name, error key and field list
    // by moving them in. The store is held by reference and must outlive the router.
    return [&state, file = std::move(file), defaults, errorKey = std::move(errorKey),
            required = std::move(required)](const DevRequest& request) {
        // The fields are only checked for presence; their values do not affect the reply. The
        // first check that fails answers under errorKey, and the state file is not read.
        const std::string missing = MissingField(request.form, required);
        if (!missing.empty()) return ErrorReply(errorKey, "missing field " + missing);
        // The file is loaded on each request, so an edit takes effect without a restart. The
        // default text is built each time as well, because Load falls back to it when the file is
        // absent, unreadable or not a JSON object.
        return DevResponse::Json(state.Load(file, defaults(), &StateStore::IsJsonObject));
    };
}

} // namespace

// Writes the default files first, then adds the pages that serve them. Each file name and its
// default function appear in both steps and must stay paired, or a page would fall back to the
// wrong content.
void RegisterStartupEndpoints(Router& router, ServerState& server) {
    StateStore& state = server.files;
    // Creating the files at start-up lets a person edit them before the first request. A file that
    // exists is left alone, so edits survive a restart.
    state.EnsureDefault("get_config.json", DefaultConfig());
    state.EnsureDefault("get_device_info.json", DefaultDeviceInfo());
    state.EnsureDefault("ai_names.txt", DefaultNames());
    state.EnsureDefault("football_config.json", DefaultFootball());
    state.EnsureDefault("schedule_events.json", DefaultEvents());
    router.Add(kInformationBase + "get_config.jsp",
               JsonFromState(state, "get_config.json", &DefaultConfig, "Error", {"bundle", "platform", "bundle_version", "version"}));
    router.Add(kInformationBase + "get_device_info.jsp",
               JsonFromState(state, "get_device_info.json", &DefaultDeviceInfo, "Error",
                             {"deviceModel", "deviceType", "bundle", "version", "userID", "systemMemorySize",
                              "graphicsMemorySize", "graphicsShaderLevel", "maxTextureSize", "graphicsDeviceVersion"}));
    // No form fields are required here. The check also refuses a NUL character, which has no place
    // in a list of lines.
    router.Add(kInformationBase + "get_AI_names.jsp", [&state](const DevRequest&) {
        return DevResponse::Text(state.Load("ai_names.txt", DefaultNames(), &StateStore::IsUtf8Text));
    });
    // Also served without a field check, so it calls Load directly and not through JsonFromState.
    router.Add(kServerBase + "get_football_config.jsp", [&state](const DevRequest&) {
        return DevResponse::Json(state.Load("football_config.json", DefaultFootball(), &StateStore::IsJsonObject));
    });
    // With the default file this answers an empty "Events" list until a person adds entries.
    router.Add(kStoreVerificationBase + "get_schedule_event.jsp",
               JsonFromState(state, "schedule_events.json", &DefaultEvents, "Error", {"bundle"}));
    // The two probe pages answer a fixed text and touch neither the store nor the form, so they
    // work even when the state files do not.
    router.Add("/ZantharDrift/ip4_test.jsp", [](const DevRequest&) { return DevResponse::Text("ok"); });
    router.Add("/ZantharDrift/ip6_test.jsp", [](const DevRequest&) { return DevResponse::Text("ok"); });
}

} // namespace devserver
