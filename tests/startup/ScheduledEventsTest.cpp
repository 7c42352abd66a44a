/*
 * Checks the fetch of scheduled events, the cache it fills and the scene elements that follow that
 * cache. The clock is fixed, so whether an event is running depends only on the start and duration
 * a test gives it. A fetch uses its own manager, which is destroyed when the routine has ended;
 * the results are then read through static calls, as the cache outlives the manager.
 */
#include <limits>
#include <string>

#include "StartupFixture.h"
#include "startup/RamadanEnabled.h"
#include "startup/RamadanManager.h"

namespace {

const char* kEventsPath = "/BrimhaltIAP/get_schedule_event.jsp";
constexpr std::int64_t kNow = 1'800'000'000'000;   // UTC epoch milliseconds
constexpr std::int64_t kHour = 3'600'000;

// Start and duration are milliseconds sent as strings. A bare number in their place makes the
// reply unreadable, as one of the broken events below shows.
std::string Event(const std::string& name, bool enable, std::int64_t start, std::int64_t duration) {
    nlohmann::json e;
    e["name"] = name;
    e["enable"] = enable;
    e["time"] = {{"repeat", 0}, {"start_time", std::to_string(start)}, {"duration", std::to_string(duration)}};
    return e.dump();
}

class ScheduledEventsTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The clock wants units of 100 nanoseconds, so the milliseconds are multiplied by 10,000
        // before the origin is shifted.
        engine::WallClock::SetTimeSource([] { return kNow * 10'000 + 621'355'968'000'000'000LL; });
        // The offset exposes a comparison made in local time: three hours on, "Ramadan" (one hour
        // either side of now) would be over and "Later" (from one to five hours ahead) would be
        // running.
        engine::WallClock::SetTimeZoneOffset(180);   // UTC+3
    }
    // One fetch against reply; the routine has ended afterwards.
    void Fetch(const LoopbackReply& reply) {
        server.On(kEventsPath, reply);
        const int before = server.Count(kEventsPath);
        auto* manager = Make<RamadanManager>("RamadanManager");
        auto fetch = manager->StartRoutine(manager->GetEvents());
        ASSERT_TRUE(server.WaitForCount(kEventsPath, before + 1));
        // The server's count shows only that the request came in. The cache may be read once the
        // routine has ended, and that also proves that a failed fetch does not keep retrying.
        ASSERT_TRUE(Until([&] { return !fetch.IsRunning(); }));
        engine::DestroyImmediate(manager->gameObject());
    }
    void FetchEvents(const std::vector<std::string>& events) {
        std::string body = R"({"Events": [)";
        for (std::size_t i = 0; i < events.size(); ++i) body += (i ? "," : "") + events[i];
        Fetch(LoopbackReply::Ok(body + "]}"));
    }
    static std::vector<std::string> CachedNames() {
        std::vector<std::string> names;
        for (const auto& e : RamadanManager::Cached().Events) names.push_back(e.Name);
        return names;
    }
};

TEST_F(ScheduledEventsTest, OnlySwitchedOnEventsRunningNowInUtcAreCached) {
    // "Over" began three hours ago and lasted two, so it ended an hour ago. "Eid" runs from one
    // millisecond before now to one after, the tightest window around it.
    FetchEvents({Event("Ramadan", true, kNow - kHour, 2 * kHour), Event("Later", true, kNow + kHour, 4 * kHour),
                 Event("Off", false, kNow - kHour, 2 * kHour), Event("Over", true, kNow - 3 * kHour, 2 * kHour),
                 Event("Eid", true, kNow - 1, 2)});
    EXPECT_EQ(CachedNames(), (std::vector<std::string>{"Ramadan", "Eid"}));
    // The log names the events that were received, not just those that end up in the cache.
    for (const char* name : {"Ramadan", "Later", "Off", "Over", "Eid"}) EXPECT_TRUE(log.Has(std::string("Found Event: ") + name));
    EXPECT_TRUE(RamadanManager::HasEvent("Ramadan"));
    EXPECT_FALSE(RamadanManager::HasEvent("ramadan"));
    EXPECT_FALSE(RamadanManager::HasEvent("Later"));
    const auto posted = server.RequestsTo(kEventsPath).at(0);
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.fields, (std::vector<std::pair<std::string, std::string>>{{"bundle", "com.tavrosk.brimhalt"}}));
}

TEST_F(ScheduledEventsTest, StartsAgesBackOrLongestDurationsDoNotOverflow) {
    // Neither way of testing the window fits 64 bits here. The time since min wraps to a negative
    // number, which is below 1000 and would make "Oldest" look running; the start of "Endless"
    // plus max wraps too and would make it look over.
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // The first two started some 292 million years ago; the last runs for as long as a time lasts.
    FetchEvents({Event("Oldest", true, min, 1000), Event("Old", true, min + 1, 2), Event("Endless", true, kNow - kHour, max)});
    EXPECT_EQ(CachedNames(), (std::vector<std::string>{"Endless"}));
}

TEST_F(ScheduledEventsTest, FailedFetchesKeepTheCacheAndAnEmptyListEmptiesIt) {
    EXPECT_FALSE(RamadanManager::HasEvent("Ramadan")) << "no cache: nothing runs";
    FetchEvents({Event("Ramadan", true, kNow - kHour, 2 * kHour)});
    ASSERT_TRUE(RamadanManager::HasEvent("Ramadan"));

    Fetch(LoopbackReply::Ok(R"({"Error": "schedule offline"})"));
    EXPECT_TRUE(log.Contains("schedule offline"));
    Fetch(LoopbackReply::Status(500));
    Fetch(LoopbackReply::Ok("[]"));
    Fetch(LoopbackReply::Ok(R"({"Events": {}})"));
    const std::string broken[] = {
        R"({"name": "X", "enable": "yes", "time": {"repeat": 0, "start_time": "1", "duration": "1"}})",
        R"({"name": "X", "enable": true, "time": {"repeat": 0, "start_time": 1, "duration": "1"}})",
        R"({"name": "X", "enable": true, "time": {"repeat": 0, "start_time": "12ab", "duration": "1"}})",
        R"({"name": "X", "enable": true})",
    };
    for (const auto& event : broken) {
        log.Clear();
        // The usable "Eid" comes before the broken event, so a cache filled event by event would
        // pick it up. One broken event has to reject the whole reply.
        FetchEvents({Event("Eid", true, kNow - kHour, 2 * kHour), event});
        EXPECT_GT(log.Count(engine::LogType::Exception), 0) << event;
    }
    EXPECT_EQ(CachedNames(), std::vector<std::string>{"Ramadan"});

    FetchEvents({});
    // An empty list is a valid answer and is stored as text without events. That differs from the
    // failures above, which left "Ramadan" in place.
    EXPECT_FALSE(engine::PlayerPrefs::GetString(RamadanManager::kCacheKey).empty());
    EXPECT_TRUE(CachedNames().empty());
}

TEST_F(ScheduledEventsTest, ElementsFollowTheirEventOrTheSwitch) {
    FetchEvents({Event("Ramadan", true, kNow - kHour, 2 * kHour)});
    // An element is shown when the event's state equals Enable: "Eid" is not running, so it shows
    // with false and hides with true. With an empty event name the "Ramadan" preference takes the
    // place of the event.
    struct Case {
        const char* event;
        bool enable;
        int ramadanSwitch;
        bool shown;
    } cases[] = {
        {"Ramadan", false, 0, false}, {"Ramadan", true, 0, true}, {"Eid", false, 0, true}, {"Eid", true, 0, false},
        {"", true, 0, false},         {"", true, 1, true},         {"", false, 0, true},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt("Ramadan", c.ramadanSwitch);
        auto* decoration = engine::GameObject::Create("Lantern");
        auto* element = decoration->AddComponent<RamadanEnabled>();
        element->OnEvent = c.event;
        element->Enable = c.enable;
        auto* other = engine::GameObject::Create("Banner");
        // Starts in the opposite state, so a match afterwards proves that ApplyTo was acted on.
        other->SetActive(!c.shown);
        element->ApplyTo = {other};
        Frame();
        EXPECT_EQ(decoration->activeSelf(), c.shown) << c.event << " " << c.enable;
        if (*c.event) {
            EXPECT_EQ(other->activeSelf(), c.shown) << c.event << " " << c.enable;
        }
        engine::DestroyImmediate(decoration);
        engine::DestroyImmediate(other);
    }
}

} // namespace
