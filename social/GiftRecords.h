#pragma once
// Gift records: the gift itself (pushed by the messaging server and listed by the store server),
// the giftable inventory and the store server's three gift replies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "social/IMJson.h"

namespace engine {
class Texture2D;
}

enum GiftStatus : int {
    STATUS_PENDING = 0,
    STATUS_ACCEPTED = 1,
    STATUS_REFUSED = 2,
    STATUS_EXPIRED = 3,
    STATUS_OWNED = 4,
};

struct GiftRequest {
    int id = 0;
    Text productID, from, fromName, to, toName, message;
    int status = 0;
    Text time;

    // Kept on the device only: the other party's avatar.
    std::shared_ptr<engine::Texture2D> image;
    bool imageDownloaded = false;
    bool imageDownloading = false;

    template <class V>
    void Visit(V& v) {
        v("id", id); v("productID", productID); v("from", from); v("fromName", fromName); v("to", to);
        v("toName", toName); v("message", message); v("status", status); v("time", time);
    }

    // Milliseconds since the epoch, parsed on first use; none when `time` is not a 64-bit decimal
    // (logged once).
    std::optional<std::int64_t> timeInLong() const;
    // Received by (sent by) the given user; ids compare by their part before the bundle suffix.
    bool IsReceivedBy(const std::string& userId) const;
    bool IsSentBy(const std::string& userId) const;
    // The same for the signed-in user.
    bool isReceived() const;
    bool isSent() const;
    std::string ToJson() const;

private:
    enum class TimeCache : std::uint8_t { Unparsed, Parsed, Unreadable };
    mutable TimeCache timeState_ = TimeCache::Unparsed;
    mutable std::int64_t timeCache_ = -1;
};

struct InventoryItem {
    Text produdctID;   // spelled as the server spells it
    int quantity = 0;

    template <class V>
    void Visit(V& v) { v("produdctID", produdctID); v("quantity", quantity); }
};

// An absent list stays none, so the reader can tell which lists came.
struct InventoryReply {
    std::optional<std::vector<InventoryItem>> items;
    std::optional<std::vector<GiftRequest>> requests;
    std::optional<std::vector<GiftRequest>> receiveRequests;
    std::string error;

    template <class V>
    void Visit(V& v) {
        v("items", items); v("requests", requests); v("receiveRequests", receiveRequests); v("error", error);
    }
};

struct SendGiftReply {
    int giftID = 0;
    std::string error;

    template <class V>
    void Visit(V& v) { v("giftID", giftID); v("error", error); }
};

struct ResponseGiftReply {
    std::string message;
    std::string error;

    template <class V>
    void Visit(V& v) { v("message", message); v("error", error); }
};
