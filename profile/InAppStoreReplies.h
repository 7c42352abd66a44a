#pragma once
// The store's price, purchase and balance replies, read by the reply convention.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct VMPrice {
    std::string productId;
    std::int32_t coins = 0;   // 0 or less: not sold for coins
    std::int32_t gems = 0;    // 0 or less: not sold for gems
};

struct VMPricesReply {
    std::vector<VMPrice> prices;
    std::string error;
};

struct BuyWithVMReply {
    std::string message;
    std::string error;
};

struct ConsumableReturn {
    std::int32_t Gems = 0;
    std::int32_t Coins = 0;
    std::int32_t Nos = 0;
    std::int32_t Smoke = 0;
    std::int32_t Effect = 0;
    std::string Error;
};

namespace InAppStoreReplies {

// None (logged) when the text is not a reply of the right shape.
std::optional<VMPricesReply> ReadPrices(const std::string& text);
std::optional<BuyWithVMReply> ReadPurchase(const std::string& text);
std::optional<ConsumableReturn> ReadConsumable(const std::string& text);

std::string Write(const VMPricesReply& reply);
std::string Write(const BuyWithVMReply& reply);
std::string Write(const ConsumableReturn& reply);

// The first price of productId (exact comparison), or none.
const VMPrice* FindPrice(const std::vector<VMPrice>& prices, const std::string& productId);
// The first price of productId ignoring letter case, or none.
const VMPrice* FindPriceIgnoringCase(const std::vector<VMPrice>& prices, const std::string& productId);

} // namespace InAppStoreReplies
