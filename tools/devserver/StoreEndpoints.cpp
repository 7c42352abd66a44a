// The store server's endpoints: the price list from a data file, purchases with coins or gems
// that charge the player and add the item to the player's owned items, the balance sync that
// takes off what the game spent, and the owned-items list. Balances and items are kept per
// user id in the data folder; a new player starts with a small purse.
#include <algorithm>
#include <cctype>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "profile/InAppProducts.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using json = nlohmann::json;

const std::string kPricesFile = "store_prices.json";     // {"prices": [{"productId", "coins", "gems"}]}
const std::string kPlayersFile = "store_players.json";   // {"user id": {"Coins", ..., "Products": [...]}}
constexpr int kStartCoins = 500;
constexpr int kStartGems = 50;

std::string DefaultPrices() {
    json prices = json::array();
    auto add = [&](const std::string& id, int coins, int gems) {
        prices.push_back({{"productId", id}, {"coins", coins}, {"gems", gems}});
    };
    for (const auto& id : InAppProducts::_nonConsumablesDecalCategoriesIdentifiers())
        add(id, id.rfind("jqs_decal_", 0) == 0 ? 300 : 150, id.rfind("jqs_decal_", 0) == 0 ? 20 : 10);
    for (const auto& id : InAppProducts::_nonConsumablesIdentifiers()) add(id, 0, 200);
    add(InAppProducts::fuelRefill, 0, 5);
    return json{{"prices", prices}}.dump(2) + "\n";
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

json LoadObject(const StateStore& state, const std::string& file, const std::string& defaults) {
    auto j = json::parse(state.Load(file, defaults, &StateStore::IsJsonObject), nullptr, false);
    return j.is_object() ? j : json::object();
}

int IntOf(const json& player, const char* key) {
    auto it = player.find(key);
    return it != player.end() && it->is_number_integer() ? it->get<int>() : 0;
}

json& PlayerOf(json& all, const std::string& userId) {
    json& player = all[userId];
    if (!player.is_object()) {
        player = {{"Coins", kStartCoins}, {"Gems", kStartGems}, {"Nos", 0}, {"Smoke", 0}, {"Effect", 0},
                  {"Products", json::array()}};
    }
    if (!player["Products"].is_array()) player["Products"] = json::array();
    return player;
}

// A decimal count the game sent; 0 when it is not one.
int Count(const Form& form, const char* name) {
    try {
        const long long v = std::stoll(form.Get(name));
        return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
    } catch (...) {
        return 0;
    }
}

const json* PriceOf(const json& prices, const std::string& productId) {
    auto list = prices.find("prices");
    if (list == prices.end() || !list->is_array()) return nullptr;
    for (const auto& price : *list)
        if (price.is_object() && price.value("productId", "") != "" && Lower(price.value("productId", "")) == productId)
            return &price;
    return nullptr;
}

bool IsConsumable(const std::string& productId) {
    const auto& list = InAppProducts::_consumablesIdentifiers();
    return std::find(list.begin(), list.end(), productId) != list.end();
}

void AddOwned(json& player, const std::string& productId) {
    for (const auto& entry : player["Products"])
        if (entry.is_object() && entry.value("ProductID", "") == productId) return;
    player["Products"].push_back({{"ProductID", productId}, {"Message", "bought with vm"}, {"Status", 1}});
}

DevResponse Prices(const StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    json reply = LoadObject(state, kPricesFile, DefaultPrices());
    reply["error"] = "";
    return DevResponse::Json(reply.dump());
}

DevResponse Buy(const StateStore& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing = MissingField(form, {"userID", "bundle", "accessToken", "productID", "products", "vmType"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    if (form.Get("accessToken").empty()) return ErrorReply("error", "no token");
    const std::string productId = Lower(form.Get("productID"));
    const bool coins = form.Get("vmType") == "coins";
    if (!coins && form.Get("vmType") != "gems") return ErrorReply("error", "unknown vmType");
    const json prices = LoadObject(state, kPricesFile, DefaultPrices());
    const json* price = PriceOf(prices, productId);
    const int cost = price ? price->value(coins ? "coins" : "gems", 0) : 0;
    if (cost <= 0) return ErrorReply("error", "product is not sold for " + form.Get("vmType"));
    json all = LoadObject(state, kPlayersFile, "{}\n");
    json& player = PlayerOf(all, form.Get("userID"));
    const char* purse = coins ? "Coins" : "Gems";
    if (IntOf(player, purse) < cost) return ErrorReply("error", coins ? "not enough credit" : "not enough gold");
    player[purse] = IntOf(player, purse) - cost;
    if (!IsConsumable(productId)) AddOwned(player, productId);
    // A bundle also owns each id it names.
    const json unlocks = json::parse(form.Get("products"), nullptr, false);
    if (unlocks.is_array())
        for (const auto& id : unlocks)
            if (id.is_string() && !id.get<std::string>().empty()) AddOwned(player, id.get<std::string>());
    if (!state.Save(kPlayersFile, all.dump(2) + "\n")) return ErrorReply("error", "cannot store the purchase");
    return DevResponse::Json(json{{"message", "bought " + productId}, {"error", ""}}.dump());
}

DevResponse Consumable(const StateStore& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing = MissingField(form, {"userID", "accessToken", "consumedCoins", "consumedGems",
                                                    "consumedNos", "consumedSmoke", "version", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    json all = LoadObject(state, kPlayersFile, "{}\n");
    json& player = PlayerOf(all, form.Get("userID"));
    const std::pair<const char*, const char*> spent[] = {
        {"Coins", "consumedCoins"}, {"Gems", "consumedGems"}, {"Nos", "consumedNos"}, {"Smoke", "consumedSmoke"},
        {"Effect", "consumedEffect"}};
    for (const auto& [key, field] : spent) player[key] = std::max(0, IntOf(player, key) - Count(form, field));
    if (!state.Save(kPlayersFile, all.dump(2) + "\n")) return ErrorReply("Error", "cannot store the balances");
    json reply;
    for (const char* key : {"Gems", "Coins", "Nos", "Smoke", "Effect"}) reply[key] = IntOf(player, key);
    reply["Error"] = "";
    return DevResponse::Json(reply.dump());
}

DevResponse ListOfCars(const StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundle", "platform", "version"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    json all = LoadObject(state, kPlayersFile, "{}\n");
    auto it = all.find(request.form.Get("userID"));
    json products = json::array();
    if (it != all.end() && it->is_object() && it->contains("Products") && (*it)["Products"].is_array())
        products = (*it)["Products"];
    return DevResponse::Json(json{{"Products", products}, {"Error", ""}}.dump());
}

} // namespace

void RegisterStoreEndpoints(Router& router, StateStore& state) {
    state.EnsureDefault(kPricesFile, DefaultPrices());
    router.Add(kStoreVerificationBase + "get_vm_prices.jsp", [&state](const DevRequest& r) { return Prices(state, r); });
    router.Add(kStoreVerificationBase + "buy_with_vm.jsp", [&state](const DevRequest& r) { return Buy(state, r); });
    router.Add(kStoreVerificationBase + "get_consumable.jsp", [&state](const DevRequest& r) { return Consumable(state, r); });
    router.Add(kStoreVerificationBase + "GetListOfCars", [&state](const DevRequest& r) { return ListOfCars(state, r); });
}

} // namespace devserver
