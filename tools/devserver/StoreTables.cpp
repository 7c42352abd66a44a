/*
 * Keeps purses and owned items as database rows, one statement per call, on the database the
 * caller passes in. Since no function here opens a transaction, Buy can join a balance check, a
 * charge and several grants in one Write. The fuel refill works on the player's stored game
 * totals, a JSON text, instead of a store table.
 */
#include "tools/devserver/StoreTables.h"

#include <nlohmann/json.hpp>

#include "tools/devserver/Database.h"
#include "tools/devserver/PlayerTables.h"

namespace devserver {

// Two liveries give a car five default prices: the car, "_style1", "_style2" and a "_combo_" id
// for each.
const std::vector<StoreCar>& GarageStoreCars() {
    static const std::vector<StoreCar> cars = {{"jqs_jetfire", 2}, {"jqs_speedback", 2}, {"jqs_reaper", 2}};
    return cars;
}

// No row gives nullopt, which the purchase code turns into the starting purse; that purse is
// stored only with the first PutPurse.
std::optional<Purse> FindPurse(Database& db, const std::string& player) {
    auto q = db.Prepare("SELECT coins, gems, nos, smoke, effect FROM purses WHERE player = ?");
    if (!q.With(player).Step()) return std::nullopt;
    Purse purse;
    purse.Coins = static_cast<int>(q.Int(0));
    purse.Gems = static_cast<int>(q.Int(1));
    purse.Nos = static_cast<int>(q.Int(2));
    purse.Smoke = static_cast<int>(q.Int(3));
    purse.Effect = static_cast<int>(q.Int(4));
    return purse;
}

// Writes all five balances as absolute values, so the read they were computed from must share the
// transaction, or a change made in between is lost.
bool PutPurse(Database& db, const std::string& player, const Purse& purse) {
    return db
        .Prepare("INSERT INTO purses (player, coins, gems, nos, smoke, effect) VALUES (?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT (player) DO UPDATE SET coins = excluded.coins, gems = excluded.gems, nos = excluded.nos, "
                 "smoke = excluded.smoke, effect = excluded.effect")
        .With(player, purse.Coins, purse.Gems, purse.Nos, purse.Smoke, purse.Effect)
        .Run();
}

// The conflict compares ids exactly while OwnsProduct ignores case, so callers pass lower-case
// ids.
bool GrantProduct(Database& db, const std::string& player, const OwnedProduct& product) {
    return db
        .Prepare("INSERT INTO owned_products (player, product_id, message, status) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT (player, product_id) DO NOTHING")
        .With(player, product.ProductID, product.Message, product.Status)
        .Run();
}

bool OwnsProduct(Database& db, const std::string& player, const std::string& productId) {
    auto q = db.Prepare("SELECT 1 FROM owned_products WHERE player = ? AND lower(product_id) = lower(?) LIMIT 1");
    return q.With(player, productId).Step();
}

std::vector<OwnedProduct> OwnedProducts(Database& db, const std::string& player) {
    std::vector<OwnedProduct> out;
    auto q = db.Prepare("SELECT product_id, message, status FROM owned_products WHERE player = ? ORDER BY rowid");
    q.With(player);
    while (q.Step()) out.push_back({q.Text(0), q.Text(1), static_cast<int>(q.Int(2))});
    return out;
}

// Having nothing to fill counts as success, because false would make Buy report that the purchase
// cannot be stored.
bool FillFuelTank(Database& db, const std::string& player) {
    constexpr int kFullTank = 10 * 1000;
    const auto text = FindGameTotals(db, player);
    if (!text) return true;
    auto totals = nlohmann::json::parse(*text, nullptr, false);
    if (!totals.is_object()) return true;
    const auto fuel = totals.find("fuel");
    // A fuller tank is never lowered: 12000 stays, 9999 becomes 10000, and a missing or
    // non-integer value is replaced.
    if (fuel != totals.end() && fuel->is_number_integer() && fuel->get<long long>() >= kFullTank) return true;
    totals["fuel"] = kFullTank;
    return PutGameTotals(db, player, totals.dump());
}

} // namespace devserver
