#pragma once
// The owned-items records: one entry, the stored document and the server's refresh answer,
// the document's JSON text and the merge of a refresh answer into a local document.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct InAppRecieptV1 {
    static constexpr std::int32_t kPending = 0;
    static constexpr std::int32_t kOwned = 1;
    static constexpr std::int32_t kRefused = 2;
    static constexpr std::int32_t kGift = 3;

    std::string ProductID;
    std::string Message;
    std::int32_t Status = kPending;
};

// The stored document. Copies share their entries.
struct InAppReciepts {
    std::vector<std::shared_ptr<InAppRecieptV1>> Reciepts;
};

struct VerificationReply {
    std::vector<InAppRecieptV1> Products;
    std::string Error;
};

struct RecieptCounts {
    int owned = 0;
    int pending = 0;
    int refused = 0;
    int gift = 0;
};

namespace InAppRecieptsText {

// None (logged) when the text is not a document or a reply of the right shape.
std::optional<InAppReciepts> ReadReciepts(const std::string& text);
std::optional<VerificationReply> ReadVerificationReply(const std::string& text);
std::string Write(const InAppReciepts& doc);
std::string Write(const VerificationReply& reply);

} // namespace InAppRecieptsText

// A new document whose list is a copy of doc's (the entries are shared).
InAppReciepts CopyOf(const InAppReciepts& doc);
RecieptCounts CountByStatus(const InAppReciepts& doc);
// The refresh merge: owned and gift entries are dropped and taken afresh from products, in
// their order; a pending or refused entry the server confirms takes its message and status,
// unless its message says "Canceled Or Refunded". Entries of local are changed in place.
InAppReciepts MergeVerifiedProducts(const InAppReciepts& local, const std::vector<InAppRecieptV1>& products);
