#pragma once
// Schedules a year of weekly reminders once per installation from the asset "notifications",
// each text chosen at random in the device's language; keeps the scheduled ids so a later
// schedule cancels them first. Kept across scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "startup/LocalNotifications.h"

class LocalNotificationWrapper : public engine::Behaviour {
public:
    static inline LocalNotificationWrapper* Instance = nullptr;
    static constexpr const char* PrefsKey = "scheduledNotificationsV2";
    static constexpr const char* kInitializedKey = "scheduledNotifications_initialized";

    std::unique_ptr<std::vector<std::string>> scheduledNotifications;
    std::optional<LocalNotifications> notifications;

    void ScheduleNotification(const std::string& type, const engine::DateTime& triggerTime, const std::string& title,
                              const std::string& msg, const std::string& tickerText, const std::string& extraData);
    static engine::DateTime NextDayOfWeek(const engine::DateTime& from, int dayOfWeek);
    static engine::DateTime ChangeTime(const engine::DateTime& dateTime, int hours, int minutes, int seconds, int milliseconds);
    void Load();
    void Save();
    engine::Routine AndroidCancelAllNotifications();
    engine::Routine _Start();
    void ClearBadge() {}

    // Reads a stored id list: a JSON array of strings, empty entries skipped; else empty (logged).
    static std::vector<std::string> ReadIds(const std::string& text);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    engine::EventToken received_;
};
