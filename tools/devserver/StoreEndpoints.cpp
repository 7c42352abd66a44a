// The store server's endpoints: the price list from a data file; purchases with coins or gems
// that charge the player and add the item, and the items its price bundles, to the player's
// owned items (refused for what the player owns already or for a list naming anything else);
// the balance sync that takes off what the game spent; and the owned-items list. Balances and
// items are rows of the database (one transaction per purchase or sync); a new player starts
// with a small purse.
#include <algorithm>
#include <cctype>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "profile/InAppProducts.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"
#include "tools/devserver/StoreTables.h"

namespace devserver {

namespace {

using json = nlohmann::json;

const std::string kPricesFile = "store_prices.json";     // {"prices": [{"productId", "coins", "gems"}]}

// A new purse (500 coins, 50 gems) buys one car, one livery and the smallest NOS pack.
constexpr int kCarCoins = 250, kCarGems = 30;
constexpr int kLiveryCoins = 100;
constexpr int kComboCoins = 330, kComboGems = 40;

std::string DefaultPrices() {
    json prices = json::array();
    auto add = [&](const std::string& id, int coins, int gems) {
        prices.push_back({{"productId", id}, {"coins", coins}, {"gems", gems}});
    };
    for (const auto& id : InAppProducts::_nonConsumablesDecalCategoriesIdentifiers())
        add(id, id.rfind("jqs_decal_", 0) == 0 ? 300 : 150, id.rfind("jqs_decal_", 0) == 0 ? 20 : 10);
    // The garage's store cars: the car, each livery alone (coins), the car with a livery.
    std::vector<std::string> lineUp;
    for (const auto& car : GarageStoreCars()) {
        lineUp.push_back(car.id);
        add(car.id, kCarCoins, kCarGems);
        for (int style = 1; style <= car.liveries; ++style) {
            const std::string livery = "style" + std::to_string(style);
            add(car.id + "_" + livery, kLiveryCoins, 0);
            add(car.id + "_combo_" + livery, kComboCoins, kComboGems);
            lineUp.push_back(car.id + "_combo_" + livery);
        }
    }
    for (const auto& id : InAppProducts::_nonConsumablesIdentifiers())
        if (std::find(lineUp.begin(), lineUp.end(), id) == lineUp.end()) add(id, 0, 200);
    add(InAppProducts::NosInApp25, 40, 0);
    add(InAppProducts::NosInApp75, 100, 0);
    add(InAppProducts::NosInApp150, 180, 0);
    add(InAppProducts::NosInApp500, 500, 0);
    add(InAppProducts::fuelRefill, 0, 5);
    for (const auto& id : InAppProducts::_consumablesIdentifiers())
        if (IsGiftPurchase(id)) add(id, 300, 30);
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

// The ids a purchase owns besides its product: the price's own "items" list when it has one,
// else for a car with a livery ("car_combo_style1", the car itself priced) the car and the
// livery ("car_style1").
std::vector<std::string> BundledItems(const json& prices, const json& price, const std::string& productId) {
    std::vector<std::string> items;
    if (const auto listed = price.find("items"); listed != price.end() && listed->is_array()) {
        for (const auto& id : *listed)
            if (id.is_string() && !id.get<std::string>().empty()) items.push_back(Lower(id.get<std::string>()));
        return items;
    }
    const std::string kCombo = "_combo_";
    const std::size_t combo = productId.find(kCombo);
    if (combo == std::string::npos || combo + kCombo.size() == productId.size()) return items;
    const std::string car = productId.substr(0, combo);
    if (!PriceOf(prices, car)) return items;
    return {car, car + "_" + productId.substr(combo + kCombo.size())};
}

// Whether every id the client names is the product or one of its items (an empty list names
// none; empty ids are passed over).
bool NamesOnly(const std::string& products, const std::string& productId, const std::vector<std::string>& items) {
    const json list = json::parse(products, nullptr, false);
    if (!list.is_array()) return true;
    for (const auto& id : list) {
        if (!id.is_string()) return false;
        const std::string named = Lower(id.get<std::string>());
        if (named.empty() || named == productId) continue;
        if (std::find(items.begin(), items.end(), named) == items.end()) return false;
    }
    return true;
}

bool IsConsumable(const std::string& productId) {
    const auto& list = InAppProducts::_consumablesIdentifiers();
    return std::find(list.begin(), list.end(), productId) != list.end();
}

OwnedProduct Bought(const std::string& productId) { return {productId, "bought with vm", 1}; }

DevResponse Prices(const StateStore& files, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    json reply = LoadObject(files, kPricesFile, DefaultPrices());
    reply["error"] = "";
    return DevResponse::Json(reply.dump());
}

// A gift: the purse pays, the buyer's gift items gain what the client's list names.
DevResponse BuyGift(ServerState& state, const Form& form, bool coins, int cost) {
    bool enough = true, named = true;
    const bool stored = state.db.Write([&] {
        Purse purse = FindPurse(state.db, form.Get("userID")).value_or(Purse{});
        int& balance = coins ? purse.Coins : purse.Gems;
        if (balance < cost) return enough = false;
        balance -= cost;
        if (!PutPurse(state.db, form.Get("userID"), purse)) return false;
        return named = StoreGiftPurchase(state.db, form.Get("userID"), Lower(form.Get("productID")), form.Get("products"));
    });
    if (!enough) return ErrorReply("error", coins ? "not enough credit" : "not enough gold");
    if (!named) return ErrorReply("error", "the purchase names products it does not include");
    if (!stored) return ErrorReply("error", "cannot store the purchase");
    return DevResponse::Json(json{{"message", "bought " + Lower(form.Get("productID"))}, {"error", ""}}.dump());
}

DevResponse Buy(ServerState& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing = MissingField(form, {"userID", "bundle", "accessToken", "productID", "products", "vmType"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    if (form.Get("accessToken").empty()) return ErrorReply("error", "no token");
    const std::string productId = Lower(form.Get("productID"));
    const bool coins = form.Get("vmType") == "coins";
    if (!coins && form.Get("vmType") != "gems") return ErrorReply("error", "unknown vmType");
    const json prices = LoadObject(state.files, kPricesFile, DefaultPrices());
    const json* price = PriceOf(prices, productId);
    const int cost = price ? price->value(coins ? "coins" : "gems", 0) : 0;
    if (cost <= 0) return ErrorReply("error", "product is not sold for " + form.Get("vmType"));
    if (IsGiftPurchase(productId)) return BuyGift(state, form, coins, cost);
    // What is owned comes from the price list: the product and the items it bundles. The
    // client's list may only name those.
    const std::vector<std::string> items = BundledItems(prices, *price, productId);
    if (!NamesOnly(form.Get("products"), productId, items))
        return ErrorReply("error", "the purchase names products it does not include");
    const bool consumable = IsConsumable(productId);
    const std::string user = form.Get("userID");
    bool enough = true, owned = false;
    // One transaction: two purchases of one item at once charge once.
    const bool stored = state.db.Write([&] {
        if (!consumable) {
            owned = OwnsProduct(state.db, user, productId);
            for (const auto& id : items) owned = owned || OwnsProduct(state.db, user, id);
            if (owned) return false;
        }
        Purse purse = FindPurse(state.db, user).value_or(Purse{});
        int& balance = coins ? purse.Coins : purse.Gems;
        if (balance < cost) return enough = false;   // nothing changes, not even a new purse
        balance -= cost;
        bool ok = PutPurse(state.db, user, purse);
        if (!consumable) ok = ok && GrantProduct(state.db, user, Bought(productId));
        for (const auto& id : items) ok = ok && GrantProduct(state.db, user, Bought(id));
        if (productId == InAppProducts::fuelRefill) ok = ok && FillFuelTank(state.db, user);
        return ok;
    });
    if (owned) return ErrorReply("error", "already owned: " + productId);
    if (!enough) return ErrorReply("error", coins ? "not enough credit" : "not enough gold");
    if (!stored) return ErrorReply("error", "cannot store the purchase");
    return DevResponse::Json(json{{"message", "bought " + productId}, {"error", ""}}.dump());
}

DevResponse Consumable(ServerState& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing = MissingField(form, {"userID", "accessToken", "consumedCoins", "consumedGems",
                                                    "consumedNos", "consumedSmoke", "version", "bundle"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    const std::string user = form.Get("userID");
    Purse purse;
    const bool stored = state.db.Write([&] {
        purse = FindPurse(state.db, user).value_or(Purse{});
        const std::pair<int*, const char*> spent[] = {{&purse.Coins, "consumedCoins"}, {&purse.Gems, "consumedGems"},
                                                      {&purse.Nos, "consumedNos"},     {&purse.Smoke, "consumedSmoke"},
                                                      {&purse.Effect, "consumedEffect"}};
        for (const auto& [value, field] : spent) *value = std::max(0, *value - Count(form, field));
        return PutPurse(state.db, user, purse);
    });
    if (!stored) return ErrorReply("Error", "cannot store the balances");
    json reply;
    reply["Gems"] = purse.Gems;
    reply["Coins"] = purse.Coins;
    reply["Nos"] = purse.Nos;
    reply["Smoke"] = purse.Smoke;
    reply["Effect"] = purse.Effect;
    reply["Error"] = "";
    return DevResponse::Json(reply.dump());
}

DevResponse ListOfCars(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundle", "platform", "version"});
    if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
    json products = json::array();
    for (const auto& p : OwnedProducts(state.db, request.form.Get("userID")))
        products.push_back({{"ProductID", p.ProductID}, {"Message", p.Message}, {"Status", p.Status}});
    return DevResponse::Json(json{{"Products", products}, {"Error", ""}}.dump());
}

} // namespace

void RegisterStoreEndpoints(Router& router, ServerState& state) {
    state.files.EnsureDefault(kPricesFile, DefaultPrices());
    router.Add(kStoreVerificationBase + "get_vm_prices.jsp", [&state](const DevRequest& r) { return Prices(state.files, r); });
    router.Add(kStoreVerificationBase + "buy_with_vm.jsp", [&state](const DevRequest& r) { return Buy(state, r); });
    router.Add(kStoreVerificationBase + "get_consumable.jsp", [&state](const DevRequest& r) { return Consumable(state, r); });
    router.Add(kStoreVerificationBase + "GetListOfCars", [&state](const DevRequest& r) { return ListOfCars(state, r); });
}

} // namespace devserver
