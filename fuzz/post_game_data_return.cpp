// The journal upload's answer: any body either reads as none or maps onto the reply, which
// writes back to the same reply and applies to a profile's totals the same way each time.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/PostGameDataReturn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto reply = ReadPostGameDataReturn(body);
    if (!reply) return 0;
    const nlohmann::json back = *reply;
    const auto again = ReadPostGameDataReturn(back.dump());
    if (!again || nlohmann::json(*again) != back) std::abort();
    GameDataTotals first;
    GameDataTotals second;
    second.Coins = 12345;   // replaced whenever the reply has totals
    const bool applied = ApplyPostGameDataReturn(*reply, first, 1.0);
    if (applied != ApplyPostGameDataReturn(*again, second, 1.0)) std::abort();
    if (applied != reply->achivements.has_value()) std::abort();
    if (applied && !(first == second)) std::abort();
    return 0;
}
