// The id verification reply: any text grants a non-empty id or refuses with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/NetworkChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto id = NetworkChecker::VerifiedId(text, error);
    if (id && id->empty()) std::abort();
    if (!id && error.empty()) std::abort();
    return 0;
}
