// The top replays' reply from the server: the reader, then every entry's thumbnail decoded
// (twice: the picture is kept) within its limits, as the page's rows take them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/Texture2D.h"
#include "replay/ReplayData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto reply = ReadReplaiesData(text);
    if (!reply) return 0;
    for (auto& entry : reply->replaies) {
        if (!entry) continue;
        const auto picture = entry->GetTexture();
        if (picture && (picture->width() > ReplayData::kMaxThumbnailWidth || picture->height() > ReplayData::kMaxThumbnailHeight))
            std::abort();
        if (entry->GetTexture() != picture) std::abort();
    }
    return 0;
}
