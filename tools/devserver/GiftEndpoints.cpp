// The store server's gift pages: the giftable inventory with the sent and received gifts, sending
// a held item to another player (with a notice to the receiver's inbox), and answering a gift.
// Every page works in one transaction before its reply; a pending gift older than a week expires
// when read and its item goes back to the sender. Gift purchases add to the buyer's gift items.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/ZDUtiles.h"
#include "engine/WallClock.h"
#include "profile/InAppProducts.h"
#include "social/IMRecords.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/GiftTables.h"
#include "tools/devserver/InboxNotices.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StoreTables.h"

namespace devserver {

namespace {

using json = nlohmann::json;

constexpr long long kExpiryMs = 7LL * 24 * 3600 * 1000;
// Applies to sent and received gifts separately. The queries return the newest first, so older
// gifts drop out of the reply but stay in the table.
constexpr int kListLimit = 200;
// Both limits count bytes, not letters: a name in a script with two bytes per letter in UTF-8
// reaches kMaxName after 32 letters.
constexpr std::size_t kMaxMessage = 256, kMaxName = 64;
const std::string kGiftPrefix = "jqs_giftitem_";

long long NowMs() { return engine::WallClock::EpochMilliseconds(); }

// Gifts and held items are stored under this first part of an id. Every player id from a form has
// to pass through here before it is compared or stored, or one player's rows would not be found
// again.
std::string Player(const std::string& id) { return ZDUtiles::GetFirstPartId(id); }

// The unsigned char parameter matters: tolower is undefined for the negative values a plain char
// can have.
std::string LowerText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Takes the text only as a whole: "12" gives 12, while "", "12a", " 12" and a number too large for
// int give nothing. A leading minus is accepted, so callers still check the range.
std::optional<int> Decimal(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

DevResponse Error(const std::string& text) { return ErrorReply("error", text); }

GiftRequest ToRecord(const GiftRow& g) {
    GiftRequest r;
    r.id = g.Id;
    r.productID = g.Item;
    r.from = g.From;
    r.fromName = g.FromName;
    r.to = g.To;
    r.toName = g.ToName;
    r.message = g.Message;
    r.status = g.Status;
    // Milliseconds since the epoch, sent as decimal text.
    r.time = std::to_string(g.Time);
    return r;
}

bool IsProduct(const std::string& id) {
    const auto& list = InAppProducts::_nonConsumablesIdentifiers();
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The store product a gift item unlocks: "jetfire" is "jqs_jetfire", "jetfirecombostyle1" is
// "jqs_jetfire_combo_style1"; an item without one is owned under its gift id.
std::string ProductOf(const std::string& item) {
    // For "jetfirecombostyle1" combo is 7: the first 7 characters give "jetfire", and the rest
    // after the 10 characters of "combostyle" gives "1". An item that begins with "combostyle" has
    // no name to put in front, so it keeps the plain form. The result counts only if the product
    // list has it.
    std::string product = "jqs_" + item;
    const std::size_t combo = item.find("combostyle");
    if (combo != std::string::npos && combo > 0)
        product = "jqs_" + item.substr(0, combo) + "_combo_style" + item.substr(combo + 10);
    return IsProduct(product) ? product : kGiftPrefix + item;
}

// Pending gifts of the player past the week: expired, their items back with the senders.
bool ExpireStale(Database& db, const std::string& player) {
    // Covers gifts the player sent as well as those received. The status change and the returned
    // item belong in the same transaction: a gift left pending would be found again at the next
    // read and give its item back twice.
    for (const auto& g : StalePendingGifts(db, player, NowMs() - kExpiryMs))
        if (!SetGiftStatus(db, g.Id, STATUS_EXPIRED) || !AddGiftItem(db, g.From, g.Item, 1)) return false;
    return true;
}

// A page that only lists things still uses Write, because expiring old gifts changes rows. Expiry
// runs before the lists are read, so the returned items and the new statuses are already in this
// reply.
DevResponse Inventory(ServerState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundle"});
    if (!missing.empty()) return Error("missing field " + missing);
    const std::string user = Player(request.form.Get("userID"));
    InventoryReply reply;
    const bool stored = state.db.Write([&] {
        if (!ExpireStale(state.db, user)) return false;
        std::vector<InventoryItem> items;
        for (const auto& i : HeldGiftItems(state.db, user)) items.push_back({i.Item, i.Quantity});
        std::vector<GiftRequest> sent, received;
        for (const auto& g : GiftsFrom(state.db, user, kListLimit)) sent.push_back(ToRecord(g));
        for (const auto& g : GiftsTo(state.db, user, kListLimit)) received.push_back(ToRecord(g));
        reply.items = std::move(items);
        reply.requests = std::move(sent);
        reply.receiveRequests = std::move(received);
        return true;
    });
    if (!stored) return Error("cannot store the gift");
    return DevResponse::Json(WriteIMRecord(reply));
}

// Takes the item from the sender as soon as the gift is made, so one held item cannot be promised
// to two players. It comes back through ExpireStale or Response if the gift is not accepted.
DevResponse Send(ServerState& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing =
        MissingField(form, {"userID", "bundle", "accessToken", "productID", "to", "message", "fromName", "toName"});
    if (!missing.empty()) return Error("missing field " + missing);
    const std::string user = Player(form.Get("userID"));
    const std::string to = Player(form.Get("to"));
    const std::string item = LowerText(form.Get("productID"));
    if (to.empty() || item.empty()) return Error("missing field " + std::string(to.empty() ? "to" : "productID"));
    if (to == user) return Error("You can not send a gift to yourself");
    if (form.Get("message").size() > kMaxMessage) return Error("The message is too long");
    if (form.Get("fromName").size() > kMaxName || form.Get("toName").size() > kMaxName)
        return Error("The name is too long");
    // The id stays 0 until InsertGift supplies the real one, which the notice and the reply both
    // need.
    GiftRow gift{0, item, user, form.Get("fromName"), to, form.Get("toName"), form.Get("message"), STATUS_PENDING, NowMs()};
    // Set only when the player lacks the item, to tell that case from a database failure, as both
    // return false from the transaction.
    std::string refusal;
    const bool stored = state.db.Write([&] {
        // Checked in the same transaction as the removal. AddGiftItem stops at zero instead of
        // failing, so without this check a player with none could still send one.
        if (GiftItemQuantity(state.db, user, item) <= 0) {
            refusal = "You do not have this item";
            return false;
        }
        if (!AddGiftItem(state.db, user, item, -1)) return false;
        const auto id = InsertGift(state.db, gift);
        if (!id) return false;
        gift.Id = *id;
        return true;
    });
    if (!refusal.empty()) return Error(refusal);
    if (!stored) return Error("cannot store the gift");
    IMNewGiftReceivedNotification notice;
    notice.request = ToRecord(gift);
    // Pushed only after the write succeeded, so the receiver hears of no gift that was not stored.
    state.notices->Push(to, IMFrame::Make("IMNewGiftReceivedNotification", WriteIMRecord(notice)));
    return DevResponse::Json(json{{"giftID", gift.Id}, {"error", ""}}.dump());
}

// Settles a pending gift in one of three ways. Refused, or accepted by a player who already owns
// the product, sends the item back to the giver; otherwise the receiver gets the product and the
// item is used up. The message is sent only if the transaction succeeded.
DevResponse Response(ServerState& state, const DevRequest& request) {
    const Form& form = request.form;
    const std::string missing = MissingField(form, {"userID", "bundle", "accessToken", "giftID", "status"});
    if (!missing.empty()) return Error("missing field " + missing);
    const auto giftId = Decimal(form.Get("giftID"));
    const auto status = Decimal(form.Get("status"));
    if (!giftId || !status) return Error("giftID and status are decimal numbers");
    if (*status != STATUS_ACCEPTED && *status != STATUS_REFUSED) return Error("Unknown status");
    const std::string user = Player(form.Get("userID"));
    std::string refusal, message;
    auto refuse = [&refusal](const char* text) {
        refusal = text;
        return false;
    };
    const bool stored = state.db.Write([&] {
        // Runs before the lookup, so a gift past its week is already expired when its status is
        // tested and cannot be accepted after its item went back.
        if (!ExpireStale(state.db, user)) return false;
        const auto gift = FindGift(state.db, *giftId);
        // Another player's gift gets the same answer as an unknown id.
        if (!gift || gift->To != user) return refuse("Gift not found");
        // Keeps an answer sent twice from granting the product or returning the item a second
        // time.
        if (gift->Status != STATUS_PENDING) return refuse("Gift already answered");
        if (*status == STATUS_REFUSED) {
            message = "You refused " + gift->Item;
            return SetGiftStatus(state.db, gift->Id, STATUS_REFUSED) && AddGiftItem(state.db, gift->From, gift->Item, 1);
        }
        const std::string product = ProductOf(gift->Item);
        if (OwnsProduct(state.db, user, product)) {
            message = "You already own " + gift->Item;
            return SetGiftStatus(state.db, gift->Id, STATUS_OWNED) && AddGiftItem(state.db, gift->From, gift->Item, 1);
        }
        message = "You received " + gift->Item;
        // An existing purse is written back unchanged; a player without one gets an empty row for
        // the product to hang on.
        const Purse purse = FindPurse(state.db, user).value_or(Purse{});   // owned items hang on the purse
        return SetGiftStatus(state.db, gift->Id, STATUS_ACCEPTED) && PutPurse(state.db, user, purse) &&
               GrantProduct(state.db, user, {product, "Gift from " + gift->FromName, 3});
    });
    if (!refusal.empty()) return Error(refusal);
    if (!stored) return Error("cannot store the gift");
    return DevResponse::Json(json{{"message", message}, {"error", ""}}.dump());
}

} // namespace

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsGiftPurchase(const std::string& productId) { return productId.rfind(kGiftPrefix, 0) == 0; }

// Needs a productId that passed IsGiftPurchase, since the prefix is cut off by length alone. For
// "jqs_giftitem_jetfire" the list ["Jetfire","jetfire"] adds two of "jetfire": each entry is one
// item. The whole list is checked before the first is added, so a foreign name adds nothing.
bool StoreGiftPurchase(Database& db, const std::string& buyer, const std::string& productId, const std::string& products) {
    const json list = json::parse(products, nullptr, false);
    if (!list.is_array() || list.empty()) return false;
    const std::string item = productId.substr(kGiftPrefix.size());
    for (const auto& id : list)
        if (!id.is_string() || LowerText(id.get<std::string>()) != item) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!AddGiftItem(db, Player(buyer), item, 1)) return false;
    return true;
}

// The three pages share one state by reference, so it has to live as long as the router.
void RegisterGiftEndpoints(Router& router, ServerState& state) {
    router.Add(kStoreDataBase + "get_inventory.jsp", [&state](const DevRequest& r) { return Inventory(state, r); });
    router.Add(kStoreDataBase + "gift_send.jsp", [&state](const DevRequest& r) { return Send(state, r); });
    router.Add(kStoreDataBase + "gift_response.jsp", [&state](const DevRequest& r) { return Response(state, r); });
}

} // namespace devserver
