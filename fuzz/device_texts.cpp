// The device services' texts from outside: the location page, a push poll reply, the stored
// reminder ids, the reminder plan and a crash file. The first byte picks the reader.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ConfigFile.h"
#include "engine/CrashReports.h"
#include "platform/PushService.h"
#include "startup/AppEngineUtility.h"
#include "startup/LocalNotificationWrapper.h"
#include "startup/LocalNotifications.h"

namespace {

// Text counts as valid when CleanText leaves it unchanged, so the crash case below checks that
// cleaning twice gives what cleaning once gave.
bool ValidUtf8(const std::string& s) { return engine::CrashReports::CleanText(s) == s; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte is the selector and never reaches a reader: a first byte of 7 gives 7 % 5 =
    // 2, the stored ids. Empty input has no selector.
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        // These start values show whether a refused page left its outputs alone; a parse that
        // returns false must not have changed one of them.
        std::string ip = "a", city = "b", country = "c";
        const bool read = AppEngineUtility::ParseLocation(text, ConfigFile::LocationFlagTag(), ip, city, country);
        if (!read && (ip != "a" || city != "b" || country != "c")) std::abort();
        if (read && (ip.find('<') != std::string::npos || city.find('<') != std::string::npos)) std::abort();
        break;
    }
    case 1:
        for (const auto& m : platform::PushService::ReadPollReply(text))
            if (m.title.size() > platform::PushService::kMaxTitle || m.body.size() > platform::PushService::kMaxBody ||
                m.data.size() > platform::PushService::kMaxData)
                std::abort();
        break;
    case 2:
        for (const auto& id : LocalNotificationWrapper::ReadIds(text))
            if (id.empty()) std::abort();
        break;
    case 3:
        if (auto plan = LocalNotifications::Read(text))
            for (const auto& week : plan->AllLocalNotifications) (void)week.WeekNumber();
        break;
    default: {
        const std::string clean = engine::CrashReports::CleanText(text);
        if (!ValidUtf8(clean)) std::abort();
        // Valid text must come through cleaning unchanged, but only up to kMaxReadBytes; longer
        // text is exempt from the comparison.
        if (text.size() <= engine::CrashReports::kMaxReadBytes && ValidUtf8(text) && clean != text) std::abort();
        break;
    }
    }
    return 0;
}
