#pragma once
// Scheduled events: the names of the events running when the store server's schedule was
// last fetched, kept device-wide under "Ramadan_EventData", and whether one is running.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class RamadanEnabled;

class RamadanManager : public engine::Behaviour {
public:
    struct EventInfo {
        std::string Name;
    };
    struct EventData {
        std::vector<EventInfo> Events;
    };

    static inline const std::string kCacheKey = "Ramadan_EventData";

    // Kept for the scene content; no effect.
    bool Ramadan = false;
    std::vector<engine::Ref<RamadanEnabled>> Enable;
    std::vector<engine::Ref<RamadanEnabled>> Disable;

    // The cache holds an entry named exactly name.
    static bool HasEvent(const std::string& name);
    static EventData Cached();

    // Fetches the schedule and replaces the cache with the running events; on any failure the
    // cache stays. Only scene content starts it.
    engine::Routine GetEvents();
    // The events of a schedule reply running at nowUtcMs (epoch milliseconds); none when the
    // reply is refused (an "Error" text is logged, a malformed list logged as an exception).
    static std::optional<EventData> RunningEvents(const std::string& replyText, std::int64_t nowUtcMs);

    void Apply() {}

protected:
    void OnStart() override;
};

REPLY_RECORD(RamadanManager::EventInfo, Name)
REPLY_RECORD(RamadanManager::EventData, Events)
