/*
 * Reads and writes the store's price, purchase and consumable replies as JSON and looks up a price
 * by product. The Read functions share ReadReplyText and the Write functions share Dump, so the
 * three replies are handled alike. The Find functions return pointers into the caller's vector,
 * which hold only until that vector is changed or destroyed.
 */
#include "profile/InAppStoreReplies.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/ReadReply.h"
#include "profile/InAppListReader.h"

REPLY_RECORD(VMPrice, productId, coins, gems)
REPLY_RECORD(BuyWithVMReply, message, error)
REPLY_RECORD(ConsumableReturn, Gems, Coins, Nos, Smoke, Effect, Error)

[[maybe_unused]] static void from_json(const nlohmann::json& j, VMPricesReply& reply) {
    inapp_detail::ReadRecordList(j, "prices", reply.prices);
    ReplyField(j, "error", reply.error);
}

namespace InAppStoreReplies {

namespace {

// Invalid UTF-8 is replaced, so a badly encoded string in a reply does not make dump throw.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

} // namespace

std::optional<VMPricesReply> ReadPrices(const std::string& text) { return ReadReplyText<VMPricesReply>(text); }
std::optional<BuyWithVMReply> ReadPurchase(const std::string& text) { return ReadReplyText<BuyWithVMReply>(text); }
std::optional<ConsumableReturn> ReadConsumable(const std::string& text) { return ReadReplyText<ConsumableReturn>(text); }

std::string Write(const VMPricesReply& reply) {
    nlohmann::json j;
    j["prices"] = nlohmann::json::array();
    for (const auto& price : reply.prices) {
        nlohmann::json item;
        to_json(item, price);
        j["prices"].push_back(item);
    }
    j["error"] = reply.error;
    return Dump(j);
}

std::string Write(const BuyWithVMReply& reply) {
    nlohmann::json j;
    to_json(j, reply);
    return Dump(j);
}

std::string Write(const ConsumableReturn& reply) {
    nlohmann::json j;
    to_json(j, reply);
    return Dump(j);
}

const VMPrice* FindPrice(const std::vector<VMPrice>& prices, const std::string& productId) {
    for (const auto& price : prices)
        if (price.productId == productId) return &price;
    return nullptr;
}

const VMPrice* FindPriceIgnoringCase(const std::vector<VMPrice>& prices, const std::string& productId) {
    auto same = [&](const std::string& id) {
        // The sizes must match first, because std::equal reads as many bytes of productId as id
        // has. "Car_A" matches "car_a", while "Car_AB" is turned down here.
        return id.size() == productId.size() &&
               std::equal(id.begin(), id.end(), productId.begin(), [](unsigned char a, unsigned char b) {
                   // The unsigned char parameters keep bytes above 127 within the range tolower
                   // accepts.
                   return std::tolower(a) == std::tolower(b);
               });
    };
    for (const auto& price : prices)
        if (same(price.productId)) return &price;
    return nullptr;
}

} // namespace InAppStoreReplies
