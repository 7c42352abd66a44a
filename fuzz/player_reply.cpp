// The player-name, heartbeat, time-event and advert replies: any text reads whole or not at
// all, and the heartbeat interval stays above 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rankings/AdInfo.h"
#include "startup/GetTimeEvent.h"
#include "startup/PlayerHeartbeat.h"
#include "startup/PlayerName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto outcome = player_name::Decide("", text);
    if (outcome.name.empty() && outcome.error.empty()) std::abort();
    if (PlayerHeartbeat::NextInterval(60.0f, "", text) <= 0.0f) std::abort();
    GetTimeEvent::ResetForTests();
    if (!GetTimeEvent::Read(text) && (!GetTimeEvent::nextWeek.empty() || GetTimeEvent::last_score != 0)) std::abort();
    (void)ReadReplyText<AdInfo>(text);
    return 0;
}
