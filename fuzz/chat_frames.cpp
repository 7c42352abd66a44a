// Any text as a chat service frame, either direction: a readable frame written and read back
// writes the same text, and every payload it carries is within its limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ChatFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto frame = platform::ChatFrame::Read(text);
    if (!frame) return 0;
    if (frame->payload.size() > platform::ChatLimits::kPayloadBytes) std::abort();
    (void)platform::ChatPayloadBytes(frame->payload);
    const std::string written = frame->Write();
    const auto again = platform::ChatFrame::Read(written);
    if (!again || again->Write() != written) std::abort();
    return 0;
}
