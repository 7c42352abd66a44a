/*
 * Implements what the inbox records need beyond their member lists: parsing times, shortening
 * messages, splitting frames and masking secret values in frame text. The time getters share
 * Cached, which parses a record's time text at first use, and the ToJson methods all go through
 * WriteIMRecord.
 */
#include "social/IMRecords.h"

#include <charconv>

#include "core/Debug.h"
#include "core/Utf16.h"

std::int64_t ParseIMTime(const Text& time) {
    if (!time || time->empty()) return 0;
    std::int64_t value = 0;
    const char* end = time->data() + time->size();
    auto [ptr, ec] = std::from_chars(time->data(), end, value);
    // The whole text must be consumed: "12a" stops after 12 with ptr short of the end and so gives
    // 0. A leading space or plus sign and a 64-bit overflow give 0 as well.
    if (ec != std::errc() || ptr != end) {
        Debug::LogError("Inbox : a time that is not a number reads as 0 : " + time->substr(0, 40));
        return 0;
    }
    return value;
}

Text ShortMessage(const Text& message) {
    if (!message) return std::nullopt;
    const std::u16string units = Utf16::FromUtf8(*message);
    if (units.size() <= 15) return message;
    std::size_t cut = 15;
    if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;   // keep the pair whole
    return Utf16::ToUtf8(std::u16string_view(units).substr(0, cut)) + "...";
}

namespace {
std::int64_t Cached(std::int64_t& cache, const Text& time) {
    // -1 marks a time not parsed yet. Changing the text afterwards does not refresh the result
    // unless the cache is set back to -1.
    if (cache == -1) cache = ParseIMTime(time);
    return cache;
}
} // namespace

std::int64_t IMMessage::timeInLong() const { return Cached(timeCache, time); }
std::string IMMessage::ToJson() const { return WriteIMRecord(*this); }

std::int64_t IMNews::creationTimeInLong() const { return Cached(creationCache, createTime); }
std::int64_t IMNews::updateTimeInLong() const { return Cached(updateCache, updateTime); }
std::string IMNews::ToJson() const { return WriteIMRecord(*this); }

std::int64_t IMInvitation::timeInLong() const { return Cached(timeCache, time); }
std::string IMInvitation::ToJson() const { return WriteIMRecord(*this); }

std::int64_t IMClubInvitation::timeInLong() const { return Cached(timeCache, time); }
std::string IMClubInvitation::ToJson() const { return WriteIMRecord(*this); }

std::optional<IMFrame> IMFrame::Split(const std::string& text) {
    // Only the first colon separates, since the JSON after it has colons of its own.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return IMFrame{text.substr(0, colon), text.substr(colon + 1)};
}

namespace {

const char* const kSecretKeys[] = {"token", "roomPassword", "deviceToken"};

bool Hide(nlohmann::ordered_json& j) {
    bool hid = false;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool secret = false;
            for (const char* k : kSecretKeys) secret = secret || it.key() == k;
            // A secret that is an object or array is replaced as a whole; a null one stays null
            // and does not count as hidden.
            if (secret && !it.value().is_null()) {
                it.value() = "***";
                hid = true;
            } else {
                // Hide stands before the || so that it runs for each value; the other way round,
                // the walk would stop masking after the first hit.
                hid = Hide(it.value()) || hid;
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) hid = Hide(e) || hid;
    }
    return hid;
}

} // namespace

std::string RedactFrame(const std::string& frame) {
    const std::size_t colon = frame.find(':');
    if (colon == std::string::npos) return frame;
    auto j = nlohmann::ordered_json::parse(frame.substr(colon + 1), nullptr, false);
    if (j.is_discarded()) {
        for (const char* k : kSecretKeys)
            if (frame.find(k, colon) != std::string::npos) return frame.substr(0, colon + 1) + "(record hidden)";
        return frame;
    }
    // With nothing masked the original text is returned, so its spacing is kept; otherwise the
    // record is written anew in compact form.
    if (!Hide(j)) return frame;
    return frame.substr(0, colon + 1) + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
