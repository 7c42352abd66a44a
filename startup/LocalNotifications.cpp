/*
 * Reads the reminder plan from JSON and answers the questions the scheduler asks of it: which
 * week, what time and which text. Read checks only the structure and the value types; the meaning
 * of week names and times is worked out later by WeekNumber and ReadTime, and day numbers are left
 * for the caller to check.
 */
#include "startup/LocalNotifications.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "engine/Random.h"

// These numbers are compared with the language field of the messages, so they must agree with the
// asset. Unknown gives 42, which leads GetMessage to English unless a text carries that code.
int PlatformLanguageCode(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
    case SystemLanguage::Arabic: return 1;
    case SystemLanguage::Chinese: return 6;
    case SystemLanguage::Danish: return 8;
    case SystemLanguage::English: return 10;
    case SystemLanguage::French: return 14;
    case SystemLanguage::German: return 15;
    case SystemLanguage::Indonesian: return 20;
    case SystemLanguage::Italian: return 21;
    case SystemLanguage::Japanese: return 22;
    case SystemLanguage::Korean: return 23;
    case SystemLanguage::Polish: return 27;
    case SystemLanguage::Russian: return 30;
    case SystemLanguage::Spanish: return 34;
    case SystemLanguage::Turkish: return 37;
    case SystemLanguage::Vietnamese: return 39;
    case SystemLanguage::Unknown: break;
    }
    return 42;
}

std::string NotificationDay::GetMessage() const {
    if (Messages.empty()) return kFallback;
    // The alternative is drawn before any language is looked at, so if it lacks both the device's
    // language and English the fallback is used, even when another alternative would fit. The
    // index relies on Range leaving out its upper bound.
    const auto& pick = Messages[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Messages.size())))];
    const int device = PlatformLanguageCode(engine::Application::systemLanguage());
    for (const auto& m : pick.LocalizedMsg)
        if (m.language == device) return m.text;
    for (const auto& m : pick.LocalizedMsg)
        if (m.language == 10) return m.text;
    return kFallback;
}

// Splits at the first colon: "9:05" gives 9 and 5, while "24:00" and "12:30:00" fail. The outputs
// may already be changed when the result is false.
bool NotificationDay::ReadTime(int& hours, int& minutes) const {
    const std::size_t colon = Time.find(':');
    if (colon == std::string::npos) return false;
    const auto number = [](const std::string& s, int max, int& out) {
        // At most two digits, which also keeps stoi within range.
        if (s.empty() || s.size() > 2) return false;
        for (const char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = std::stoi(s);
        return out <= max;
    };
    return number(Time.substr(0, colon), 23, hours) && number(Time.substr(colon + 1), 59, minutes);
}

int LocalNotificationData::WeekNumber() const {
    const std::size_t first = Week.find('_');
    if (first == std::string::npos) return 1;
    // In "week_3_b" the first "_" is at 4 and the next at 6, so 6 - 4 - 1 = 1 character is taken:
    // "3". Without a second "_" the count becomes huge and substr stops at the end of the text.
    std::string piece = Week.substr(first + 1, Week.find('_', first + 1) - first - 1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.erase(0, 1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.pop_back();
    // Up to three digits are accepted, so stoi cannot overflow; "1000" counts as unreadable and
    // gives 1.
    if (piece.empty() || piece.size() > 3) return 1;
    for (const char c : piece)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 1;
    return std::stoi(piece);
}

std::optional<LocalNotifications> LocalNotifications::Read(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    try {
        // Unparsable text arrives here as a discarded value and fails the object test. The throw
        // takes it to the same handler as a missing key or a wrong type, so one bad entry rejects
        // the whole plan.
        if (!j.is_object() || !j.at("AllLocalNotifications").is_array()) throw std::runtime_error("no plan");
        LocalNotifications plan;
        // Indexing a const object requires the key to exist, which the at() call above has
        // established.
        for (const auto& w : j["AllLocalNotifications"]) {
            LocalNotificationData week;
            week.Week = w.at("Week").get<std::string>();
            for (const auto& d : w.at("Days")) {
                NotificationDay day;
                day.Day = d.at("Day").get<int>();
                day.Time = d.at("Time").get<std::string>();
                for (const auto& m : d.at("Messages")) {
                    NotificationMessages messages;
                    for (const auto& l : m.at("LocalizedMsg"))
                        messages.LocalizedMsg.push_back({l.at("language").get<int>(), l.at("text").get<std::string>()});
                    day.Messages.push_back(std::move(messages));
                }
                week.Days.push_back(std::move(day));
            }
            plan.AllLocalNotifications.push_back(std::move(week));
        }
        return plan;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("LocalNotifications : the asset does not read: ") + e.what());
        return std::nullopt;
    }
}
