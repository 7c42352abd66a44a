// The server configuration reply: any text reads as none or as a record whose lookups and
// version comparisons stay sound.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/GVariable.h"
#include "startup/ServerVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GVariable::reply = ReadReplyText<ConfigVariableReply>(text);
    if (!GVariable::reply) return 0;
    for (const auto& variable : GVariable::reply->Variables) {
        auto found = GVariable::Get(variable.key);
        if (!found) std::abort();
        const std::string& a = *found;
        const std::string& b = variable.value;
        if (ServerVariables::VersionIsLower(a, b) && ServerVariables::VersionIsLower(b, a)) std::abort();
        if (ServerVariables::VersionIsLower(a, a)) std::abort();
    }
    return 0;
}
