/*
 * Fetches the event schedule, picks the events running at that moment and caches their names in
 * the preferences. GetEvents passes the reply through RunningEvents and writes the result as JSON;
 * HasEvent later reads it back through Cached. Times are not cached, so a name stays until a later
 * successful fetch replaces the list.
 */
#include "startup/RamadanManager.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/WallClock.h"

namespace {

// The whole text must be one number: "90x" or an empty text throws. A JSON value that is not a
// string throws from get, and RunningEvents catches both.
std::int64_t Milliseconds(const nlohmann::json& value) {
    const std::string text = value.get<std::string>();
    std::int64_t ms = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, ms);
    if (ec != std::errc() || ptr != end) throw std::invalid_argument("not a number of milliseconds: " + text);
    return ms;
}

// now - start for now > start, which can exceed the 64-bit range; saturated there.
std::int64_t Elapsed(std::int64_t start, std::int64_t now) {
    // Unsigned subtraction wraps, so the span is right even where the signed one would overflow:
    // start -5 and now 10 give 15.
    const std::uint64_t span = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(start);
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return span > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(span);
}

} // namespace

void RamadanManager::OnStart() { Debug::LogWarning("Is ramadan manager used", gameObject()); }

RamadanManager::EventData RamadanManager::Cached() {
    if (!engine::PlayerPrefs::HasKey(kCacheKey)) return {};
    auto data = ReadReplyText<EventData>(engine::PlayerPrefs::GetString(kCacheKey, ""));
    // A cache that cannot be read counts as no events.
    return data ? *data : EventData{};
}

// Reads and parses the cache on each call, so frequent callers should keep the answer.
bool RamadanManager::HasEvent(const std::string& name) {
    for (const auto& e : Cached().Events)
        if (e.Name == name) return true;
    return false;
}

std::optional<RamadanManager::EventData> RamadanManager::RunningEvents(const std::string& replyText, std::int64_t nowUtcMs) {
    const auto j = nlohmann::json::parse(replyText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    // Any text under "Error", even an empty one, refuses the reply; an "Error" of another type is
    // ignored.
    if (auto error = j.find("Error"); error != j.end() && error->is_string()) {
        Debug::LogError(error->get<std::string>());
        return std::nullopt;
    }
    auto events = j.find("Events");
    if (events == j.end() || !events->is_array()) return std::nullopt;
    EventData running;
    // One bad entry refuses the whole list, since at and get throw on a missing key or wrong type.
    try {
        for (const auto& e : *events) {
            const std::string name = e.at("name").get<std::string>();
            const bool enable = e.at("enable").get<bool>();
            const auto& time = e.at("time");
            (void)time.at("repeat").get<int>();
            const std::int64_t start = Milliseconds(time.at("start_time"));
            // Both ends are exclusive: start 1000 with duration 500 runs from 1001 to 1499. A
            // duration of 0 never runs.
            const std::int64_t duration = Milliseconds(time.at("duration"));
            // Both sides in UTC epoch milliseconds, so the device's zone never shifts a window.
            if (enable && nowUtcMs > start && Elapsed(start, nowUtcMs) < duration) running.Events.push_back({name});
            // Logged for each well-formed entry, whether it is running or not.
            Debug::Log("Found Event: " + name);
        }
    } catch (const std::exception& ex) {
        Debug::LogException(ex);
        return std::nullopt;
    }
    return running;
}

engine::Routine RamadanManager::GetEvents() {
    engine::WebForm form;
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "get_schedule_event.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) co_return;
    auto running = RunningEvents(request->text(), engine::WallClock::EpochMilliseconds());
    // No result leaves the old cache, while an empty list goes on and clears it.
    if (!running) co_return;
    nlohmann::json cache;
    to_json(cache, *running);
    engine::PlayerPrefs::SetString(kCacheKey, cache.dump());
    engine::PlayerPrefs::Save();
}
