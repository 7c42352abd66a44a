#pragma once
// A limited-time offer of the store server, its reply, and the decisions on its times that need
// no engine: expiry texts, the pacing of the starting big layout, its stored time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ReadReply.h"

namespace engine {
class Texture2D;
}

struct Offer {
    std::int32_t type = 0;
    std::string offerId;
    std::string offerTitle;
    std::string offerDesc;
    std::string inAppId;
    std::vector<std::string> products;
    std::string expiryTime;   // decimal epoch milliseconds on the server's clock; empty: no end
    std::string thumbnailUrl;
    std::string offerImageUrl;
    bool purchased = false;
    bool adOnly = false;
    std::shared_ptr<engine::Texture2D> thumbnail;    // filled by the downloads
    std::shared_ptr<engine::Texture2D> offerImage;

    // Valid while it has no end or its end lies after serverTimeMs; a malformed end is invalid.
    bool isValid(std::int64_t serverTimeMs) const;
};
REPLY_RECORD(Offer, type, offerId, offerTitle, offerDesc, inAppId, products, expiryTime, thumbnailUrl, offerImageUrl,
             purchased, adOnly)

struct OfferReply {
    std::vector<Offer> offers;
    std::string serverTime;
    std::string error;
};
REPLY_RECORD(OfferReply, offers, serverTime, error)

namespace offers {

enum class ExpiryKind { NoEnd, At, Malformed };
struct Expiry {
    ExpiryKind kind = ExpiryKind::NoEnd;
    std::int64_t atMs = 0;
};
// An empty text has no end; anything but an optionally signed 64-bit decimal is malformed.
Expiry ReadExpiry(const std::string& text);
// Milliseconds from now to the end, saturating at the 64-bit range.
std::int64_t MillisecondsLeft(std::int64_t endMs, std::int64_t nowMs);

// Whether the starting offer is the big layout: nothing stored, or at least intervalHours passed
// since the stored local OLE date. A stored text that is no number keeps the small layout.
bool StartingIsBig(const std::string& lastShowText, double nowOle, int intervalHours);
// The stored form of a local OLE date: shortest round-trip decimal, '.' as separator.
std::string OleText(double ole);
std::optional<double> ReadOleText(const std::string& text);
// The starting big card: 0 with one offer, else one of 0 .. count - 2 drawn by the random value.
int StartingIndex(int count, int drawn);

} // namespace offers
