// Replies of the two language-model services: any bytes give an answer or none, never a
// crash or a throw; an answer only comes from a reply that parses as JSON, and it is trimmed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "inhouse/GPTIntegration.h"
#include "inhouse/GeminiIntegration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const bool parses = !nlohmann::json::parse(reply, nullptr, false).is_discarded();
    for (const auto& answer : {QVStandardExt::GPTIntegration::ProcessResponse(reply),
                               QVStandardExt::GeminiIntegration::ProcessResponse(reply)}) {
        if (!answer) continue;
        if (!parses) std::abort();
        if (QVStandardExt::UTILES::Trim(*answer) != *answer) std::abort();
    }
    return 0;
}
