/*
 * Answers questions about one gift: when it was sent and whether the player gave or got it. The
 * time text is parsed on first use and the outcome kept; the direction comes from comparing the
 * first parts of the ids.
 */
#include "social/GiftRecords.h"

#include <charconv>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/ZDUtiles.h"

namespace {

std::string FirstPart(const Text& id) { return ZDUtiles::GetFirstPartId(id.value_or("")); }

} // namespace

std::optional<std::int64_t> GiftRequest::timeInLong() const {
    // A bad text is remembered too, so it is logged once and not at every redraw.
    if (timeState_ == TimeCache::Unparsed) {
        const std::string text = time.value_or("");
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        auto [at, ec] = std::from_chars(text.data(), end, value);
        // The whole text must be a number: "1500" gives 1500, while "1500x", an empty text or one
        // too large for 64 bits gives no value.
        if (text.empty() || ec != std::errc() || at != end) {
            timeState_ = TimeCache::Unreadable;
            Debug::LogError("Gift " + std::to_string(id) + " has an unreadable time \"" + text + "\"");
        } else {
            timeState_ = TimeCache::Parsed;
            timeCache_ = value;
        }
    }
    if (timeState_ == TimeCache::Unreadable) return std::nullopt;
    return timeCache_;
}

bool GiftRequest::IsReceivedBy(const std::string& userId) const {
    const std::string own = ZDUtiles::GetFirstPartId(userId);
    // A gift whose two ids share the player's first part is neither received nor sent.
    return own != FirstPart(from) && own == FirstPart(to);
}

bool GiftRequest::IsSentBy(const std::string& userId) const {
    const std::string own = ZDUtiles::GetFirstPartId(userId);
    return own == FirstPart(from) && own != FirstPart(to);
}

bool GiftRequest::isReceived() const { return IsReceivedBy(ConfigFile::UserId()); }
bool GiftRequest::isSent() const { return IsSentBy(ConfigFile::UserId()); }

std::string GiftRequest::ToJson() const { return WriteIMRecord(*this); }
