/*
 * Holds the SQL for two tables: gifts, with one row per gift sent, and gift_items, with the
 * quantity each player holds of an item. Moving an item between the two takes several calls, so
 * callers group them in one transaction.
 */
#include "tools/devserver/GiftTables.h"

#include "tools/devserver/Database.h"

namespace devserver {

namespace {

// ReadGift reads these columns by position, so a change in their order or number has to be made in
// both places. The trailing space lets a WHERE clause be appended.
constexpr const char* kGiftColumns =
    "SELECT id, item, sender, sender_name, receiver, receiver_name, message, status, time FROM gifts ";

GiftRow ReadGift(const Query& q) {
    GiftRow g;
    g.Id = static_cast<int>(q.Int(0));
    g.Item = q.Text(1);
    g.From = q.Text(2);
    g.FromName = q.Text(3);
    g.To = q.Text(4);
    g.ToName = q.Text(5);
    g.Message = q.Text(6);
    g.Status = static_cast<int>(q.Int(7));
    g.Time = q.Int(8);
    return g;
}

std::vector<GiftRow> Gifts(Query q) {
    std::vector<GiftRow> out;
    while (q.Step()) out.push_back(ReadGift(q));
    return out;
}

} // namespace

std::vector<GiftItem> HeldGiftItems(Database& db, const std::string& player) {
    std::vector<GiftItem> out;
    // Rows stay in the table when their quantity falls to zero, so they are filtered out here.
    auto q = db.Prepare("SELECT item, quantity FROM gift_items WHERE player = ? AND quantity > 0 ORDER BY rowid");
    q.With(player);
    while (q.Step()) out.push_back({q.Text(0), static_cast<int>(q.Int(1))});
    return out;
}

int GiftItemQuantity(Database& db, const std::string& player, const std::string& item) {
    auto q = db.Prepare("SELECT quantity FROM gift_items WHERE player = ? AND item = ?");
    return q.With(player, item).Step() ? static_cast<int>(q.Int(0)) : 0;
}

// Adds or takes away in one statement. Holding 3 with a delta of -1 leaves 2; with no row the same
// delta stores 0. Taking from zero therefore still succeeds, and a caller that must not overdraw
// checks GiftItemQuantity first.
bool AddGiftItem(Database& db, const std::string& player, const std::string& item, int delta) {
    return db
        .Prepare("INSERT INTO gift_items (player, item, quantity) VALUES (?, ?, max(0, ?)) "
                 "ON CONFLICT (player, item) DO UPDATE SET quantity = max(0, quantity + ?)")
        .With(player, item, delta, delta)
        .Run();
}

std::optional<int> InsertGift(Database& db, const GiftRow& g) {
    const bool ok = db.Prepare("INSERT INTO gifts (item, sender, sender_name, receiver, receiver_name, message, status, time) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .With(g.Item, g.From, g.FromName, g.To, g.ToName, g.Message, g.Status, g.Time)
                        .Run();
    if (!ok) return std::nullopt;
    // Takes the highest id as the new row's, which holds only while no other insert comes between;
    // Send runs both in one transaction.
    auto q = db.Prepare("SELECT max(id) FROM gifts");
    if (!q.Step()) return std::nullopt;
    return static_cast<int>(q.Int(0));
}

std::optional<GiftRow> FindGift(Database& db, int id) {
    auto q = db.Prepare((std::string(kGiftColumns) + "WHERE id = ?").c_str());
    if (!q.With(id).Step()) return std::nullopt;
    return ReadGift(q);
}

bool SetGiftStatus(Database& db, int id, int status) {
    return db.Prepare("UPDATE gifts SET status = ? WHERE id = ?").With(status, id).Run();
}

std::vector<GiftRow> GiftsFrom(Database& db, const std::string& player, int limit) {
    // The id settles the order of gifts with the same time.
    auto q = db.Prepare((std::string(kGiftColumns) + "WHERE sender = ? ORDER BY time DESC, id DESC LIMIT ?").c_str());
    q.With(player, limit);
    return Gifts(std::move(q));
}

std::vector<GiftRow> GiftsTo(Database& db, const std::string& player, int limit) {
    auto q = db.Prepare((std::string(kGiftColumns) + "WHERE receiver = ? ORDER BY time DESC, id DESC LIMIT ?").c_str());
    q.With(player, limit);
    return Gifts(std::move(q));
}

std::vector<GiftRow> StalePendingGifts(Database& db, const std::string& player, long long before) {
    // The literal 0 has to agree with STATUS_PENDING, which Send stores. A gift exactly as old as
    // the limit is not yet stale, and player is bound twice to match either side.
    auto q = db.Prepare((std::string(kGiftColumns) + "WHERE status = 0 AND time < ? AND (sender = ? OR receiver = ?)").c_str());
    q.With(before, player, player);
    return Gifts(std::move(q));
}

} // namespace devserver
