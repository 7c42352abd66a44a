// The computer-driver name list: every name is a non-empty piece without a line feed, and
// the pieces with their line feeds give back the text's non-empty lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/AINamesConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (const auto& name : AINamesConfig::SplitNames(text)) {
        if (name.empty() || name.find('\n') != std::string::npos) std::abort();
        joined += name;
    }
    std::string expected;
    for (char c : text)
        if (c != '\n') expected += c;
    if (joined != expected) std::abort();
    return 0;
}
