#pragma once
// The reminder plan of the asset "notifications": weeks of a month, their days and times, and
// each reminder's alternative texts in several languages.
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"

// The platform's system-language codes (English is 10).
int PlatformLanguageCode(engine::SystemLanguage language);

struct NotificationMessage {
    int language = 10;
    std::string text;
};

struct NotificationMessages {
    std::vector<NotificationMessage> LocalizedMsg;
};

struct NotificationDay {
    static constexpr const char* kFallback = "Come back, your cars are getting dusty!";

    int Day = 0;   // Sunday 0 .. Saturday 6
    std::string Time;
    std::vector<NotificationMessages> Messages;

    // One alternative at random: its text in the device's language, else in English, else the fallback.
    std::string GetMessage() const;
    // "H:MM" with hours 0-23 and minutes 0-59; false otherwise.
    bool ReadTime(int& hours, int& minutes) const;
};

struct LocalNotificationData {
    std::string Week;
    std::vector<NotificationDay> Days;

    // The number after the first "_" (up to any further "_"), trimmed; 1 when it does not read.
    int WeekNumber() const;
};

struct LocalNotifications {
    std::vector<LocalNotificationData> AllLocalNotifications;

    // None (logged) when the text is not the plan's JSON form.
    static std::optional<LocalNotifications> Read(const std::string& text);
};
