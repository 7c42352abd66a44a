#pragma once
// The gift service's rows: the items each player holds for giving, and the gifts sent. Players
// are plain ids (the part before the bundle suffix). Call inside Database::Write or Read.
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;

struct GiftItem {
    std::string Item;
    int Quantity = 0;
};

struct GiftRow {
    int Id = 0;
    std::string Item, From, FromName, To, ToName, Message;
    int Status = 0;
    long long Time = 0;   // milliseconds since the epoch
};

// Items with a quantity above 0, in the order first got.
std::vector<GiftItem> HeldGiftItems(Database& db, const std::string& player);
int GiftItemQuantity(Database& db, const std::string& player, const std::string& item);
// Adds delta (negative takes) to the player's count of item.
bool AddGiftItem(Database& db, const std::string& player, const std::string& item, int delta);
// The new gift's id; none when it could not be stored.
std::optional<int> InsertGift(Database& db, const GiftRow& gift);
std::optional<GiftRow> FindGift(Database& db, int id);
bool SetGiftStatus(Database& db, int id, int status);
// The newest gifts the player sent (received), at most limit.
std::vector<GiftRow> GiftsFrom(Database& db, const std::string& player, int limit);
std::vector<GiftRow> GiftsTo(Database& db, const std::string& player, int limit);
// Pending gifts of the player (either side) sent before the time limit.
std::vector<GiftRow> StalePendingGifts(Database& db, const std::string& player, long long before);

} // namespace devserver
