#pragma once
// The store's rows: one purse per player and the items each player owns (unique per player
// and product, listed in the order they were got). Call inside Database::Write or Read.
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;

// The store cars of the garage's line-up and how many of their liveries ("style1" ...) are sold.
struct StoreCar {
    std::string id;
    int liveries;
};
const std::vector<StoreCar>& GarageStoreCars();

struct Purse {
    int Coins = 500;   // a new player's purse
    int Gems = 50;
    int Nos = 0;
    int Smoke = 0;
    int Effect = 0;
};

struct OwnedProduct {
    std::string ProductID;
    std::string Message;
    int Status = 1;
};

std::optional<Purse> FindPurse(Database& db, const std::string& player);
bool PutPurse(Database& db, const std::string& player, const Purse& purse);
// An item the player already owns is kept as it is.
bool GrantProduct(Database& db, const std::string& player, const OwnedProduct& product);
// Whether the player owns the product (ids compared ignoring case).
bool OwnsProduct(Database& db, const std::string& player, const std::string& productId);
std::vector<OwnedProduct> OwnedProducts(Database& db, const std::string& player);
// A bought refill fills the player's stored tank (a player without totals starts full).
bool FillFuelTank(Database& db, const std::string& player);

} // namespace devserver
