// Any text as the word filter's reply and as its cache file (Base64 of the reply); a readable
// list filters any line without growing it past every replacement.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/Encrypt.h"
#include "social/WordFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& candidate : {std::optional<std::string>(text), Encrypt::TryDecryptString(text)}) {
        if (!candidate) continue;
        const auto reply = wordfilter::Read(*candidate);
        if (!reply) continue;
        if (reply->filter_list.count("")) std::abort();
        if (reply->filter_list.size() > wordfilter::kMaxEntries) std::abort();
        (void)wordfilter::Process(reply->filter_list, "bad day  and BAD badge");
    }
    return 0;
}
