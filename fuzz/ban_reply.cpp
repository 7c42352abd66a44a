// The ban information reply and its millisecond text: a record, null or unreadable; a parsed
// time reads back the same from its own decimal text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/PlayerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerConfigReply reply;
    if (PlayerConfig::Read(text, reply) == PlayerConfig::ReplyKind::Record) (void)PlayerConfig::ParseMilliseconds(reply.timeRemain);
    if (auto ms = PlayerConfig::ParseMilliseconds(text)) {
        if (PlayerConfig::ParseMilliseconds(std::to_string(*ms)) != ms) std::abort();
        PlayerConfig::timeRemaining = *ms;
        (void)PlayerConfig::timeLeft();
        (void)PlayerConfig::timeLeftDetail();
    }
    return 0;
}
