// The weekly reminders: the plan read, the year scheduled once per installation on the
// desktop's notification service, kept across restarts and shown when due.
#include <nlohmann/json.hpp>
#include <set>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "platform/DesktopNotifications.h"
#include "platform/LocalNotificationService.h"
#include "startup/LocalNotificationWrapper.h"
#include "support/EngineFixture.h"

namespace {

using engine::DateTime;
using platform::LocalNotificationService;

// Builds the Messages value of a day: one message with its English text under language 10 and,
// when given, a Spanish one under 34. array() is spelled out because a plain brace list of name
// and value pairs would turn into an object.
nlohmann::json Texts(const std::string& english, const std::string& spanish = "") {
    nlohmann::json localized = nlohmann::json::array({{{"language", 10}, {"text", english}}});
    if (!spanish.empty()) localized.push_back({{"language", 34}, {"text", spanish}});
    return nlohmann::json::array({{{"LocalizedMsg", localized}}});
}

// Weekdays are numbered with Monday as 1, Wednesday as 3 and Friday as 5; a 7 is refused, as a
// later test shows.
nlohmann::json Day(int day, const std::string& time, const std::string& text = "Drift!") {
    return {{"Day", day}, {"Time", time}, {"Messages", Texts(text)}};
}

// The fixture shares its name with the global plan type, so inside these tests the plan's reader
// has to be written ::LocalNotifications::Read.
class LocalNotifications : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        // With a zone offset of 0, local time equals UTC, and the expected dates do not depend on
        // the machine.
        engine::WallClock::SetTimeZoneOffset(0);
        SetNow(DateTime::Make(2026, 3, 4, 12, 0));   // a Wednesday, noon
        LocalNotificationService::ResetForTests();
        platform::DesktopNotifications::ResetForTests();
        engine::Random::InitState(7);
    }
    void TearDown() override {
        // Takes away the plan set by UsePlan, so that the test of the shipped plan loads the real
        // asset.
        engine::Resources::RegisterAsset("notifications", {});
        LocalNotificationService::ResetForTests();
        platform::DesktopNotifications::ResetForTests();
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        EncryptedPlayerPrefs::ResetForTests();
        EngineFixture::TearDown();
        Debug::Enable = false;
    }
    void SetNow(const DateTime& local) {
        now = local.ticks;
        // The clock stands still at this time until the next SetNow, however many frames run. The
        // source reads the member through this, so TearDown must remove it before the fixture is
        // gone.
        engine::WallClock::SetTimeSource([this] { return now; });
    }
    void UsePlan(const nlohmann::json& weeks) {
        const std::string text = nlohmann::json{{"AllLocalNotifications", weeks}}.dump();
        // The loader may run after this function has returned, so it holds its own copy of the
        // text.
        engine::Resources::RegisterAsset("notifications", [text] { return std::make_shared<engine::TextAsset>(text); });
    }
    // A start of the game: the wrapper's first frame and its schedule to the end.
    void StartGame() {
        engine::GameObject::Create("LocalNotificationWrapper")->AddComponent<LocalNotificationWrapper>();
        RunFrames(1);
        RunSeconds(3.5, 0.1);
        RunFrames(400);
    }
    // Gives the pending reminders as local times in the service's own order. The tests index into
    // it and so check the order as well as the dates.
    std::vector<DateTime> DueTimes() {
        std::vector<DateTime> times;
        for (const auto& e : LocalNotificationService::Pending()) times.push_back(engine::WallClock::FromEpochMilliseconds(e.dueEpochMs));
        return times;
    }
    std::int64_t now = 0;
};

TEST_F(LocalNotifications, WeeksMonthsAndTodayFollowThePlan) {
    // Wednesday 3: today at 18:00 (later: today), Wednesday 3 at 09:00 (past: skipped), Friday 5.
    UsePlan({{{"Week", "Week_1"}, {"Days", {Day(3, "18:00"), Day(3, "9:00"), Day(5, "20:30")}}},
             {{"Week", "Week_3"}, {"Days", {Day(1, "19:00")}}}});
    StartGame();
    const auto due = DueTimes();
    ASSERT_GE(due.size(), 6u);
    EXPECT_EQ(due[0], DateTime::Make(2026, 3, 4, 18, 0));    // later today
    EXPECT_EQ(due[1], DateTime::Make(2026, 3, 6, 20, 30));   // Friday of week 1
    EXPECT_EQ(due[2], DateTime::Make(2026, 3, 23, 19, 0));   // Monday after start + 14 days (Mar 18)
    // The next month starts at the last week's date + one month: Mar 18 -> Apr 18 (a Saturday).
    EXPECT_EQ(due[3], DateTime::Make(2026, 4, 18, 18, 0).AddDays(4));   // Wednesday Apr 22
    // The expired one is today's 09:00 entry, as the clock stands at noon.
    EXPECT_TRUE(log.Contains("Time Expired"));
    EXPECT_TRUE(log.Contains("Wednesday_Week_1"));
    // 12 months of 4 reminders, less the one past today.
    EXPECT_EQ(due.size(), 47u);
}

TEST_F(LocalNotifications, WeeksOneToFourStartTheSecondMonthAt21DaysAndAMonth) {
    nlohmann::json weeks = nlohmann::json::array();
    for (int n = 1; n <= 4; ++n) weeks.push_back({{"Week", "Week_" + std::to_string(n)}, {"Days", {Day(3, "20:00")}}});
    UsePlan(weeks);
    StartGame();
    const auto due = DueTimes();
    ASSERT_GE(due.size(), 5u);
    // Each week begins seven days after the one before, so the Wednesdays of the first month are
    // Mar 4, 11, 18 and 25.
    EXPECT_EQ(due[3], DateTime::Make(2026, 3, 25, 20, 0));
    // Mar 4 + 21 days = Mar 25, + one month = Apr 25 (a Saturday): its next Wednesday.
    EXPECT_EQ(due[4], DateTime::Make(2026, 4, 29, 20, 0));
}

TEST_F(LocalNotifications, TextsFollowTheDeviceLanguageThenEnglishThenTheFallback) {
    NotificationDay day;
    day.Messages = {NotificationMessages{{{10, "Come drift"}, {34, "Ven a derrapar"}}}};
    struct Case { engine::SystemLanguage language; const char* text; };
    for (const Case c : {Case{engine::SystemLanguage::Spanish, "Ven a derrapar"}, Case{engine::SystemLanguage::German, "Come drift"}}) {
        engine::Application::SetSystemLanguage(c.language);
        // There is no German text, so that device gets the English one, language 10.
        EXPECT_EQ(day.GetMessage(), c.text);
    }
    day.Messages = {NotificationMessages{{{34, "Ven a derrapar"}}}};
    engine::Application::SetSystemLanguage(engine::SystemLanguage::German);
    // Neither the device's language nor English is present, so the Spanish text is not used as a
    // last resort; the fixed fallback is.
    EXPECT_EQ(day.GetMessage(), NotificationDay::kFallback);
    day.Messages.clear();
    EXPECT_EQ(day.GetMessage(), NotificationDay::kFallback);
    // The system language is static, so it is set back for later tests.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Unknown);

    LocalNotificationData week;
    // The number is taken from after the underscore, with blanks around it allowed. A label
    // without an underscore or without digits counts as week 1.
    for (const auto& [label, n] : std::vector<std::pair<std::string, int>>{{"Week_1", 1}, {"Week_3", 3}, {"Week_ 2 _x", 2}, {"Week", 1}, {"Week_two", 1}}) {
        week.Week = label;
        EXPECT_EQ(week.WeekNumber(), n) << label;
    }
}

TEST_F(LocalNotifications, TheShippedPlanHasFourWeeksOfEveningRemindersInThreeLanguages) {
    auto asset = engine::Resources::Load<engine::TextAsset>("notifications");
    ASSERT_TRUE(asset);
    const auto plan = ::LocalNotifications::Read(asset->text());
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->AllLocalNotifications.size(), 4u);
    for (std::size_t w = 0; w < 4; ++w) {
        const auto& week = plan->AllLocalNotifications[w];
        EXPECT_EQ(week.WeekNumber(), static_cast<int>(w) + 1);
        EXPECT_GE(week.Days.size(), 2u);
        EXPECT_LE(week.Days.size(), 3u);
        for (const auto& day : week.Days) {
            int hours = 0, minutes = 0;
            EXPECT_TRUE(day.ReadTime(hours, minutes)) << day.Time;
            EXPECT_GE(hours, 17) << day.Time;
            ASSERT_EQ(day.Messages.size(), 3u);
            for (const auto& m : day.Messages) {
                std::set<int> languages;
                for (const auto& l : m.LocalizedMsg) languages.insert(l.language);
                EXPECT_EQ(languages, (std::set<int>{1, 10, 34}));
            }
        }
    }
    // One entry of the wrong type, such as a numeric Week, makes the whole plan unreadable and not
    // just that week.
    for (const char* bad : {"", "{}", "[1]", R"({"AllLocalNotifications": [{"Week": 3}]})"})
        EXPECT_FALSE(::LocalNotifications::Read(bad)) << bad;
}

TEST_F(LocalNotifications, BadTimesAndDaysAreSkippedWithAWarning) {
    UsePlan({{{"Week", "Week_1"}, {"Days", {Day(3, "25:00"), Day(7, "19:00"), Day(3, "19"), Day(3, "19:00")}}}});
    StartGame();
    // Three of the four days are bad: hour 25, weekday 7 and a time without minutes. Over 12
    // months this gives 12 reminders and 3 x 12 = 36 warnings, so a bad day is reported anew for
    // every month.
    EXPECT_EQ(DueTimes().size(), 12u);
    EXPECT_EQ(log.CountContaining("skipped the reminder"), 36);
}

TEST_F(LocalNotifications, IdsAreStoredAndCancelledAndASecondStartDoesNothing) {
    UsePlan({{{"Week", "Week_1"}, {"Days", {Day(5, "19:00")}}}});
    StartGame();
    const auto ids = LocalNotificationWrapper::ReadIds(EncryptedPlayerPrefs::GetString("scheduledNotificationsV2"));
    ASSERT_EQ(ids.size(), 12u);
    EXPECT_EQ(ids.front(), "1");
    // This flag is what stops a second schedule. The id list is emptied below to show that it
    // plays no part in that decision.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("scheduledNotifications_initialized"), 1);

    // A second start: nothing new, even with the stored list emptied.
    EncryptedPlayerPrefs::SetString("scheduledNotificationsV2", "");
    StartGame();
    EXPECT_EQ(LocalNotificationService::Pending().size(), 12u);

    // A schedule run again cancels what was stored, skipping ids that are not numbers.
    EncryptedPlayerPrefs::SetString("scheduledNotificationsV2", R"(["12","13","x","","1"])");
    auto* wrapper = engine::GameObject::Find("LocalNotificationWrapper")->GetComponent<LocalNotificationWrapper>();
    wrapper->Load();
    // Loading drops the empty id but keeps "x"; whether an id is a number only matters when
    // cancelling. Hence the logged count of 4.
    EXPECT_EQ(*wrapper->scheduledNotifications, (std::vector<std::string>{"12", "13", "x", "1"}));
    auto cancel = wrapper->StartRoutine(wrapper->AndroidCancelAllNotifications());
    RunFrames(6);
    EXPECT_FALSE(cancel.IsRunning());
    EXPECT_TRUE(wrapper->scheduledNotifications->empty());
    // The service holds ids 1 to 12. "13" was never scheduled and "x" is no number, so only two
    // are taken away: 12 - 2 = 10. The wrapper's list is emptied all the same.
    EXPECT_EQ(LocalNotificationService::Pending().size(), 10u);   // ids 12 and 1 gone
    EXPECT_TRUE(log.Contains("scheduledNotifications count is 4"));

    *wrapper->scheduledNotifications = {"12", "13"};
    wrapper->Save();
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("scheduledNotificationsV2"), R"(["12","13"])");
    // An array of numbers is refused too, since ids are stored as text.
    for (const char* bad : {"{\"a\":1}", "[1,2]", "not json"}) EXPECT_TRUE(LocalNotificationWrapper::ReadIds(bad).empty()) << bad;
}

TEST_F(LocalNotifications, ARefusedScheduleIsLoggedAndNotKept) {
    UsePlan({{{"Week", "Week_1"}, {"Days", {Day(5, "19:00")}}}});
    LocalNotificationService::SetRefuse(true);
    StartGame();
    EXPECT_TRUE(LocalNotificationService::Pending().empty());
    // One refusal for each of the 12 months: a failed schedule does not end the run.
    EXPECT_EQ(log.CountContaining("refused the schedule"), 12);
}

TEST_F(LocalNotifications, TheDesktopServiceKeepsShowsAndCatchesUp) {
    auto* wrapper = engine::GameObject::Create("LocalNotificationWrapper")->AddComponent<LocalNotificationWrapper>();
    (void)wrapper;
    // Must be set before the first frame, or the wrapper would add its own reminders and upset the
    // counts below.
    engine::PlayerPrefs::SetInt("scheduledNotifications_initialized", 1);   // no yearly schedule here
    RunFrames(1);
    const int first = LocalNotificationService::Schedule(60, "Brimhalt", "One minute", "t", "extra-1", "", "", -1);
    const int second = LocalNotificationService::Schedule(3600, "Brimhalt", "One hour", "t", "extra-2", "", "", -1);
    EXPECT_EQ(second, first + 1);

    // A restart keeps them; ids go on rising.
    LocalNotificationService::ResetForTests();
    LocalNotificationService::Start();
    ASSERT_EQ(LocalNotificationService::Pending().size(), 2u);
    LocalNotificationService::Cancel(second);
    EXPECT_EQ(LocalNotificationService::Pending().size(), 1u);
    // A cancelled id is not given out again, so an id kept from earlier cannot end up pointing at
    // a newer reminder.
    EXPECT_GT(LocalNotificationService::Schedule(7200, "Brimhalt", "Two hours", "t", "", "", "", -1), second);

    // The wrapper listens again after the restart's reset.
    wrapper->gameObject()->SetActive(false);
    wrapper->gameObject()->SetActive(true);
    // One second past the due time of the 60 second reminder, which was scheduled at 12:00.
    SetNow(DateTime::Make(2026, 3, 4, 12, 1, 1));
    RunFrames(2);
    ASSERT_TRUE(platform::DesktopNotifications::Current());
    EXPECT_EQ(platform::DesktopNotifications::Current()->text, "One minute");
    EXPECT_TRUE(log.Contains("notificationReceivedEvent: extra-1"));

    // Five fall due while the game is closed: the newest three show at the next start.
    for (int i = 1; i <= 5; ++i) LocalNotificationService::Schedule(i * 60, "Brimhalt", "Missed " + std::to_string(i), "", "", "", "", -1);
    LocalNotificationService::ResetForTests();
    // Clears the reminder still on display, so that Current can only hold what the next Start
    // shows.
    platform::DesktopNotifications::ResetForTests();
    SetNow(DateTime::Make(2026, 3, 4, 18, 0));
    // With the two-hour reminder from 12:00, six are past due at 18:00. The three oldest are not
    // shown at all, and yet they leave the pending list, which is empty at the end.
    LocalNotificationService::Start();
    ASSERT_TRUE(platform::DesktopNotifications::Current());
    // Missed 4 and 5 (12:05, 12:06) and the two-hour one (14:00), oldest first.
    EXPECT_EQ(platform::DesktopNotifications::Current()->text, "Missed 4");
    // One is on display and two wait behind it; each Close brings up the next, so two of them
    // reach the last.
    EXPECT_EQ(platform::DesktopNotifications::waiting(), 2u);
    platform::DesktopNotifications::Close();
    platform::DesktopNotifications::Close();
    EXPECT_EQ(platform::DesktopNotifications::Current()->text, "Two hours");
    EXPECT_TRUE(LocalNotificationService::Pending().empty());
}

} // namespace
