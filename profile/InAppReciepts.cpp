/*
 * Turns the owned-items document and the server's verification reply into JSON text and back,
 * counts entries by status and merges a reply into a local document. Reading goes through records
 * held by value, which ReadReciepts then moves into shared entries. Documents share those entries,
 * so a change made through one of them, as the merge does, shows in the others that hold the
 * entry. Null entries are skipped when writing, counting and merging.
 */
#include "profile/InAppReciepts.h"

#include <nlohmann/json.hpp>

#include "core/ReadReply.h"
#include "profile/InAppListReader.h"

REPLY_RECORD(InAppRecieptV1, ProductID, Message, Status)

namespace {

// Holds the entries by value for the JSON reader, while the document itself keeps shared pointers.
struct RecieptsRecord {
    std::vector<InAppRecieptV1> Reciepts;
};

[[maybe_unused]] void from_json(const nlohmann::json& j, RecieptsRecord& doc) {
    inapp_detail::ReadRecordList(j, "Reciepts", doc.Reciepts);
}

} // namespace

// Stays in the global namespace, where VerificationReply lives, so that argument-dependent lookup
// can find it; inside the unnamed namespace above it would not be found.
[[maybe_unused]] static void from_json(const nlohmann::json& j, VerificationReply& reply) {
    inapp_detail::ReadRecordList(j, "Products", reply.Products);
    ReplyField(j, "Error", reply.Error);
}

namespace InAppRecieptsText {

std::optional<InAppReciepts> ReadReciepts(const std::string& text) {
    auto read = ReadReplyText<RecieptsRecord>(text);
    if (!read) return std::nullopt;
    InAppReciepts doc;
    for (auto& entry : read->Reciepts) doc.Reciepts.push_back(std::make_shared<InAppRecieptV1>(std::move(entry)));
    return doc;
}

std::optional<VerificationReply> ReadVerificationReply(const std::string& text) {
    return ReadReplyText<VerificationReply>(text);
}

std::string Write(const InAppReciepts& doc) {
    nlohmann::json j;
    // Set up front so that an empty document writes an empty array and not a missing key.
    j["Reciepts"] = nlohmann::json::array();
    for (const auto& entry : doc.Reciepts) {
        if (!entry) continue;
        nlohmann::json item;
        to_json(item, *entry);
        j["Reciepts"].push_back(item);
    }
    // Invalid UTF-8 becomes the replacement character, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Write(const VerificationReply& reply) {
    nlohmann::json j;
    j["Products"] = nlohmann::json::array();
    for (const auto& entry : reply.Products) {
        nlohmann::json item;
        to_json(item, entry);
        j["Products"].push_back(item);
    }
    j["Error"] = reply.Error;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace InAppRecieptsText

InAppReciepts CopyOf(const InAppReciepts& doc) { return InAppReciepts{doc.Reciepts}; }

RecieptCounts CountByStatus(const InAppReciepts& doc) {
    RecieptCounts counts;
    for (const auto& entry : doc.Reciepts) {
        if (!entry) continue;
        switch (entry->Status) {
        case InAppRecieptV1::kOwned: ++counts.owned; break;
        case InAppRecieptV1::kPending: ++counts.pending; break;
        case InAppRecieptV1::kRefused: ++counts.refused; break;
        case InAppRecieptV1::kGift: ++counts.gift; break;
        // A status outside the four is counted nowhere, so the sum can be less than the list's
        // size.
        default: break;
        }
    }
    return counts;
}

InAppReciepts MergeVerifiedProducts(const InAppReciepts& local, const std::vector<InAppRecieptV1>& products) {
    InAppReciepts merged;
    for (const auto& entry : local.Reciepts) {
        // Leaving out null entries here lets the search below dereference each entry unchecked.
        if (entry && entry->Status != InAppRecieptV1::kOwned && entry->Status != InAppRecieptV1::kGift)
            merged.Reciepts.push_back(entry);
    }
    for (const auto& product : products) {
        std::shared_ptr<InAppRecieptV1> found;
        // Products added earlier in this loop are searched too, so one repeated in the reply adds
        // no second entry.
        for (const auto& entry : merged.Reciepts) {
            if (entry->ProductID == product.ProductID) {
                found = entry;
                break;
            }
        }
        // Only a kOwned product updates a match: a pending entry answered with kRefused or kGift
        // keeps its message and status.
        if (!found) {
            merged.Reciepts.push_back(std::make_shared<InAppRecieptV1>(product));
        } else if (product.Status == InAppRecieptV1::kOwned &&
                   found->Message.find("Canceled Or Refunded") == std::string::npos) {
            found->Message = product.Message;
            found->Status = product.Status;
        }
    }
    return merged;
}
