/*
 * Keeps the pending notifications in memory and rewrites the whole file whenever the list changes.
 * Schedule, Cancel and Pending first make sure Start has run, so the kept list is loaded before it
 * is read or changed. Start deals with what fell due earlier and then sets the frame hook, whose
 * Step takes out what falls due from then on. Both save the shortened list before Show puts up the
 * toast and raises the event.
 */
#include "platform/LocalNotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/DesktopNotifications.h"
#include "platform/FrameHook.h"

namespace platform {
namespace {

struct State {
    bool loaded = false;
    bool refuse = false;
    int nextId = 1;
    std::vector<LocalNotificationService::Entry> pending;
    FrameHook hook;
};

State& S() {
    static State state;
    return state;
}

std::string Path() { return engine::Application::persistentDataPath() + "/local_notifications.json"; }

void Save() {
    nlohmann::json j;
    j["nextId"] = S().nextId;
    j["pending"] = nlohmann::json::array();
    for (const auto& e : S().pending)
        j["pending"].push_back({{"id", e.id}, {"due", e.dueEpochMs}, {"title", e.title}, {"text", e.text},
                                {"ticker", e.ticker}, {"extra", e.extraData}});
    // The replace handler writes a substitute character for invalid UTF-8 in a title or text; the
    // default one would throw.
    engine::AtomicFile::Write(Path(), j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Load() {
    State& s = S();
    s.pending.clear();
    s.nextId = 1;
    std::string text;
    if (!engine::AtomicFile::ReadAll(Path(), text)) return;
    // Broken text gives a discarded value instead of an exception, so the object test below
    // catches it. A missing field or a wrong type throws from at or get and ends in the same
    // handler.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    try {
        if (!j.is_object()) throw std::runtime_error("not an object");
        s.nextId = std::max(1, j.at("nextId").get<int>());
        for (const auto& e : j.at("pending"))
            s.pending.push_back({e.at("id").get<int>(), e.at("due").get<std::int64_t>(), e.at("title").get<std::string>(),
                                 e.at("text").get<std::string>(), e.at("ticker").get<std::string>(),
                                 e.at("extra").get<std::string>()});
    } catch (const std::exception&) {
        engine::Logger::LogWarning("Local notifications : the kept file does not read; starting empty");
        // Entries read before the bad one are dropped too, so the list is loaded whole or not at
        // all.
        s.pending.clear();
        s.nextId = 1;
    }
}

void Show(const LocalNotificationService::Entry& e) {
    DesktopNotifications::Show(e.title, e.text);
    LocalNotificationService::NotificationReceived.Raise(e.extraData);
}

// Shows and forgets what has fallen due.
void Step() {
    State& s = S();
    const std::int64_t now = engine::WallClock::EpochMilliseconds();
    std::vector<LocalNotificationService::Entry> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->dueEpochMs <= now) {
            due.push_back(*it);
            // erase returns the entry after the removed one, so only the other branch steps
            // forward.
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    // Saved before showing, so these do not come up again at the next start if the run ends
    // meanwhile. Listeners may schedule or cancel during Show, because the loop walks the local
    // copy and not pending.
    Save();
    for (const auto& e : due) Show(e);
}

void EnsureHook() {
    State& s = S();
    s.hook.Ensure(&Step);
}

void EnsureLoaded() {
    if (!S().loaded) LocalNotificationService::Start();
}

} // namespace

void LocalNotificationService::Start() {
    State& s = S();
    if (s.loaded) return;
    // Set before anything is shown: a listener that calls Schedule comes back through
    // EnsureLoaded, which must not start a second load.
    s.loaded = true;
    Load();
    const std::int64_t now = engine::WallClock::EpochMilliseconds();
    std::vector<Entry> missed;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->dueEpochMs <= now) {
            missed.push_back(*it);
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    if (!missed.empty()) {
        Save();
        // The list is in scheduling order, so it has to be sorted by due time before the newest
        // can be picked from its end.
        std::sort(missed.begin(), missed.end(), [](const Entry& a, const Entry& b) { return a.dueEpochMs < b.dueEpochMs; });
        // Five missed give from = 2, so the last three show, oldest of them first. Comparing
        // before subtracting keeps the unsigned result from wrapping when fewer were missed.
        const std::size_t from = missed.size() > kMissedShown ? missed.size() - kMissedShown : 0;
        for (std::size_t i = from; i < missed.size(); ++i) Show(missed[i]);
    }
    EnsureHook();
}

int LocalNotificationService::Schedule(long long secondsFromNow, const std::string& title, const std::string& subtitle,
                                       const std::string& tickerText, const std::string& extraData, const std::string&,
                                       const std::string&, int) {
    EnsureLoaded();
    State& s = S();
    // Thrown before anything changes, so a refused call uses up no id and leaves the file alone.
    if (s.refuse) throw std::runtime_error("the notification service refused the schedule");
    Entry e;
    e.id = s.nextId++;
    // A negative delay counts as zero and falls due at the next step; 90 seconds add 90000 ms.
    e.dueEpochMs = engine::WallClock::EpochMilliseconds() + std::max(0LL, secondsFromNow) * 1000;
    e.title = title;
    e.text = subtitle;
    e.ticker = tickerText;
    e.extraData = extraData;
    s.pending.push_back(std::move(e));
    Save();
    // The entry has been moved away and nextId already raised, so the id handed out is one less.
    return s.nextId - 1;
}

void LocalNotificationService::Cancel(int id) {
    EnsureLoaded();
    auto& pending = S().pending;
    const auto before = pending.size();
    std::erase_if(pending, [id](const Entry& e) { return e.id == id; });
    // An id that is not pending leaves the file untouched.
    if (pending.size() != before) Save();
}

std::vector<LocalNotificationService::Entry> LocalNotificationService::Pending() {
    EnsureLoaded();
    return S().pending;
}

void LocalNotificationService::SetRefuse(bool refuse) { S().refuse = refuse; }

void LocalNotificationService::ResetForTests() {
    State& s = S();
    // Clears loaded as well, so the next call that needs the list reads the kept file again.
    s = State{};
    NotificationReceived.Clear();
}

} // namespace platform
