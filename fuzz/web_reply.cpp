// The reply convention: any reply text either reads as none or maps onto the record, and a
// mapped record written back maps again to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ReadReply.h"

namespace {

struct Entry {
    std::string name;
    int score = 0;
    bool online = false;
};
REPLY_RECORD(Entry, name, score, online)

struct Reply {
    std::string error;
    long long time = 0;
    double ratio = 0.0;
    std::vector<Entry> entries;
    std::vector<std::string> tags;
    Entry best;
};
REPLY_RECORD(Reply, error, time, ratio, entries, tags, best)

bool Same(const Entry& a, const Entry& b) { return a.name == b.name && a.score == b.score && a.online == b.online; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto reply = ReadReplyText<Reply>(text);
    if (!reply) return 0;
    nlohmann::json back = *reply;
    auto again = ReadReplyText<Reply>(back.dump());
    if (!again) std::abort();
    if (again->error != reply->error || again->time != reply->time || again->tags != reply->tags) std::abort();
    if (again->entries.size() != reply->entries.size() || !Same(again->best, reply->best)) std::abort();
    for (std::size_t i = 0; i < reply->entries.size(); ++i)
        if (!Same(again->entries[i], reply->entries[i])) std::abort();
    return 0;
}
