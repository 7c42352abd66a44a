// The name post's answer: any text either reads as none or gives a reply whose error reads
// back the same.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "profile/NamePoster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reply = NamePoster::ReadNameReply(text);
    if (!reply) return 0;
    const auto again = NamePoster::ReadNameReply(nlohmann::json{{"Error", reply->Error}}.dump());
    if (!again || again->Error != reply->Error) std::abort();
    return 0;
}
