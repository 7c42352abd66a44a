// The store's reply readers and the owned-items merge. Input: a mode byte, then a text; for
// the merge, the stored document and the refresh reply split at the first NUL byte. Nothing
// may crash; whatever is read writes out a text that reads back to the same text, and a
// merged document is saved in a form that reads back whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/InAppReciepts.h"
#include "profile/InAppStoreReplies.h"

namespace {

template <class Read, class Write>
void RoundTrip(const std::string& text, Read read, Write write) {
    const auto first = read(text);
    if (!first) return;
    const std::string written = write(*first);
    const auto again = read(written);
    if (!again || write(*again) != written) std::abort();
}

void Merge(const std::string& text) {
    const auto split = text.find('\0');
    const std::string stored = split == std::string::npos ? text : text.substr(0, split);
    const std::string replyText = split == std::string::npos ? std::string() : text.substr(split + 1);
    const auto local = stored.empty() ? std::optional<InAppReciepts>(InAppReciepts{}) : InAppRecieptsText::ReadReciepts(stored);
    const auto reply = InAppRecieptsText::ReadVerificationReply(replyText);
    if (!local || !reply || !reply->Error.empty() || reply->Products.empty()) return;
    const InAppReciepts merged = MergeVerifiedProducts(*local, reply->Products);
    const std::string saved = InAppRecieptsText::Write(merged);
    const auto back = InAppRecieptsText::ReadReciepts(saved);
    if (!back || back->Reciepts.size() != merged.Reciepts.size() || InAppRecieptsText::Write(*back) != saved) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto write = [](const auto& record) { return InAppStoreReplies::Write(record); };
    switch (data[0] % 6) {
    case 0: RoundTrip(text, InAppStoreReplies::ReadPrices, write); break;
    case 1: RoundTrip(text, InAppStoreReplies::ReadPurchase, write); break;
    case 2: RoundTrip(text, InAppStoreReplies::ReadConsumable, write); break;
    case 3: RoundTrip(text, InAppRecieptsText::ReadVerificationReply, [](const auto& r) { return InAppRecieptsText::Write(r); }); break;
    case 4: RoundTrip(text, InAppRecieptsText::ReadReciepts, [](const auto& r) { return InAppRecieptsText::Write(r); }); break;
    default: Merge(text); break;
    }
    return 0;
}
