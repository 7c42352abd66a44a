// Any bytes as each of the five chat payloads: lines decoded as the worker does, requests at
// once; a readable record written and read back writes the same payload.
#include <cstdint>
#include <cstdlib>

#include "social/ChatMessages.h"

namespace {

void Check(std::uint8_t code, const ChatBytes& bytes) {
    auto record = chatpayload::Decode(code, bytes);
    if (!record) return;
    if (auto* line = dynamic_cast<ChatMessage*>(record.get())) line->DoThreadJob();
    if (!record->GetIsLoaded()) std::abort();
    const ChatBytes written = record->Serialize();
    auto again = chatpayload::Decode(code, written);
    if (!again) std::abort();
    if (auto* line = dynamic_cast<ChatMessage*>(again.get())) line->DoThreadJob();
    if (again->Serialize() != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ChatBytes bytes(data, data + size);
    for (std::uint8_t code = 1; code <= 5; ++code) Check(code, bytes);
    return 0;
}
