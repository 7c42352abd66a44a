/*
 * Turns the reminder plan into platform notifications and keeps the ids that come back. OnStart
 * reads the plan and, if the stored flag is still unset, starts _Start, which loads the old ids,
 * cancels them, schedules the plan in twelve monthly passes and saves the new ids. These steps
 * share scheduledNotifications, which is null until Load has run, so Load must come before
 * cancelling and scheduling.
 */
#include "startup/LocalNotificationWrapper.h"

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "platform/LocalNotificationService.h"

namespace {

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

void LocalNotificationWrapper::OnCreate() { Instance = this; }

void LocalNotificationWrapper::OnDestroyed() {
    // Only the current holder clears the pointer, so destroying an older object does not unset a
    // newer one.
    if (Instance == this) Instance = nullptr;
}

void LocalNotificationWrapper::OnActivated() {
    received_ = platform::LocalNotificationService::NotificationReceived.Subscribe(
        [](const std::string& extra) { Debug::Log("notificationReceivedEvent: " + extra); });
}

void LocalNotificationWrapper::OnDeactivated() { received_.Reset(); }

void LocalNotificationWrapper::OnStart() {
    engine::DontDestroyOnLoad(gameObject());
    notifications.reset();
    if (auto asset = engine::Resources::Load<engine::TextAsset>("notifications")) notifications = LocalNotifications::Read(asset->text());
    // A nonzero flag ends the start here, with the plan read but nothing scheduled.
    if (engine::PlayerPrefs::GetInt(kInitializedKey, 0) != 0) return;
    engine::PlayerPrefs::SetInt(kInitializedKey, 1);
    engine::PlayerPrefs::Save();
    StartRoutine(_Start());
}

// Gives the next such weekday, counting from today. From Wednesday (3) to Monday (1) it is 1 + 7 -
// 3 = 5 days; for the same weekday it is 0, so the result may still lie in the past once a time of
// day is set.
engine::DateTime LocalNotificationWrapper::NextDayOfWeek(const engine::DateTime& from, int dayOfWeek) {
    const int today = from.DayOfWeek();
    const int days = (dayOfWeek < today ? dayOfWeek + 7 : dayOfWeek) - today;
    return from.AddDays(days);
}

engine::DateTime LocalNotificationWrapper::ChangeTime(const engine::DateTime& dateTime, int hours, int minutes, int seconds,
                                                      int milliseconds) {
    return dateTime.Date().AddTicks(hours * engine::DateTime::TicksPerHour + minutes * engine::DateTime::TicksPerMinute +
                                    seconds * engine::DateTime::TicksPerSecond +
                                    milliseconds * engine::DateTime::TicksPerMillisecond);
}

// Past times are logged and dropped. The platform takes a delay in whole seconds, with any
// fraction cut off, so a trigger 90.7 seconds ahead is passed as 90.
void LocalNotificationWrapper::ScheduleNotification(const std::string& type, const engine::DateTime& triggerTime,
                                                    const std::string& title, const std::string& msg,
                                                    const std::string& tickerText, const std::string& extraData) {
    const engine::DateTime now = engine::WallClock::Now();
    if (triggerTime < now) {
        Debug::Log("Time Expired " + triggerTime.ToGeneralString() + " type : " + type + " Msg : " + msg);
        return;
    }
    const long long seconds = (triggerTime.ticks - now.ticks) / engine::DateTime::TicksPerSecond;
    try {
        const int id = platform::LocalNotificationService::Schedule(seconds, title, msg, tickerText, extraData,
                                                                    "pw_notification", "pw_notificationlarge", -1);
        // The id is kept as text, the form ReadIds expects. If Schedule throws, this is not
        // reached and no id is recorded.
        if (scheduledNotifications) scheduledNotifications->push_back(std::to_string(id));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

std::vector<std::string> LocalNotificationWrapper::ReadIds(const std::string& text) {
    std::vector<std::string> ids;
    if (text.empty()) return ids;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an array and so
    // ends in the warning below.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    bool ok = j.is_array();
    if (ok)
        for (const auto& e : j) ok = ok && e.is_string();
    // A single entry that is not a string rejects the whole list, whereas empty strings are merely
    // left out.
    if (!ok) {
        Debug::LogWarning("LocalNotificationWrapper : the stored ids are not a list of texts; none read");
        return ids;
    }
    for (const auto& e : j)
        if (!e.get<std::string>().empty()) ids.push_back(e.get<std::string>());
    return ids;
}

void LocalNotificationWrapper::Load() {
    scheduledNotifications = std::make_unique<std::vector<std::string>>(ReadIds(EncryptedPlayerPrefs::GetString(PrefsKey, "")));
}

// A null list writes nothing and leaves the stored ids alone. An empty list becomes "[]" and is
// written, which clears the ids of an earlier schedule.
void LocalNotificationWrapper::Save() {
    const std::string text = scheduledNotifications ? nlohmann::json(*scheduledNotifications).dump() : "";
    if (text.empty()) return;
    EncryptedPlayerPrefs::SetString(PrefsKey, text);
    EncryptedPlayerPrefs::Save();
}

engine::Routine LocalNotificationWrapper::AndroidCancelAllNotifications() {
    if (!scheduledNotifications) {
        Debug::LogError("AndroidCancelAllNotifications scheduled notifications list is null");
        co_return;
    }
    Debug::Log("LocalNotificationWrapper->AndroidCancelAllNotifications : scheduledNotifications count is " +
               std::to_string(scheduledNotifications->size()));
    // Works on a copy because the loop is suspended for a frame after each id, during which the
    // member could change.
    const std::vector<std::string> ids = *scheduledNotifications;
    for (const auto& id : ids) {
        try {
            std::size_t used = 0;
            const int value = std::stoi(id, &used);
            // Text with trailing characters, such as "12x", is not cancelled as 12; text that is
            // no number or overflows int throws and is passed over.
            if (used == id.size()) platform::LocalNotificationService::Cancel(value);
        } catch (const std::exception&) {
        }
        co_await engine::NextFrame();
    }
    scheduledNotifications = std::make_unique<std::vector<std::string>>();
}

engine::Routine LocalNotificationWrapper::_Start() {
    co_await engine::WaitForSeconds(3.0f);
    Load();
    co_await AndroidCancelAllNotifications();
    engine::DateTime startDate = engine::WallClock::Now();
    engine::DateTime date = startDate;
    if (notifications) {
        for (int month = 0; month < 12; ++month) {
            for (const auto& week : notifications->AllLocalNotifications) {
                const int n = week.WeekNumber();
                // Week 3, for example, begins 7 * (3 - 1) = 14 days after startDate.
                if (n > 1) date = startDate.AddDays(7.0 * (n - 1));
                for (const auto& day : week.Days) {
                    int hours = 0, minutes = 0;
                    // The range check comes first and also protects the index into kDayNames
                    // further down.
                    if (day.Day < 0 || day.Day > 6 || !day.ReadTime(hours, minutes)) {
                        Debug::LogWarning("LocalNotificationWrapper : skipped the reminder of " + week.Week +
                                          " with day " + std::to_string(day.Day) + " at \"" + day.Time + "\"");
                        continue;
                    }
                    const engine::DateTime trigger = ChangeTime(NextDayOfWeek(date, day.Day), hours, minutes, 0, 0);
                    const std::string message = day.GetMessage();
                    const std::string ticker = day.GetMessage();
                    ScheduleNotification(std::string(kDayNames[day.Day]) + "_" + week.Week, trigger, ConfigFile::AppName,
                                         message, ticker, "");
                    // One reminder per frame spreads the platform calls out.
                    co_await engine::NextFrame();
                }
            }
            startDate = date = date.AddMonths(1);
        }
    }
    // The ids are stored once, after all passes. Without a plan this stores the list emptied by
    // the cancelling.
    Save();
}
