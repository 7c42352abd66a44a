// Any bytes as a gift reply of the store server or a pushed gift: a readable one written and
// read back writes the same text, and a gift's derived values hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/GiftRecords.h"

namespace {

template <class R>
void RoundTrip(const std::string& body) {
    auto reply = ReadIMRecord<R>(body);
    if (!reply) return;
    const std::string written = WriteIMRecord(*reply);
    auto again = ReadIMRecord<R>(written);
    if (!again || WriteIMRecord(*again) != written) std::abort();
}

void Gift(const std::string& body) {
    auto gift = ReadIMRecord<GiftRequest>(body);
    if (!gift) return;
    if (gift->timeInLong() != gift->timeInLong()) std::abort();
    if (gift->IsReceivedBy("me") && gift->IsSentBy("me")) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    RoundTrip<InventoryReply>(body);
    RoundTrip<SendGiftReply>(body);
    RoundTrip<ResponseGiftReply>(body);
    RoundTrip<GiftRequest>(body);
    Gift(body);
    return 0;
}
