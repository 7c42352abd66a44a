#pragma once
// Stand-in for the device's local notifications. Scheduled notifications are kept in the data
// folder ("local_notifications.json"), their ids rising across runs; one falling due while the
// game runs shows as a desktop toast and raises NotificationReceived with its extra data. Of
// those that fell due while the game was closed, the newest three show at the next start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace platform {

class LocalNotificationService {
public:
    static constexpr int kMissedShown = 3;

    struct Entry {
        int id = 0;
        std::int64_t dueEpochMs = 0;
        std::string title;
        std::string text;
        std::string ticker;
        std::string extraData;
    };

    // Loads the kept notifications and shows the newest three missed; once per run.
    static void Start();
    // Throws std::runtime_error when the platform refuses.
    static int Schedule(long long secondsFromNow, const std::string& title, const std::string& subtitle,
                        const std::string& tickerText, const std::string& extraData, const std::string& smallIcon,
                        const std::string& largeIcon, int requestCode);
    static void Cancel(int id);
    static std::vector<Entry> Pending();

    static inline engine::Event<const std::string&> NotificationReceived;

    // ---- tests
    static void SetRefuse(bool refuse);
    // Forgets the run (the kept file stays): the next Start is a new start of the game.
    static void ResetForTests();
};

} // namespace platform
