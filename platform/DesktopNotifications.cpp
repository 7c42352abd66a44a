/*
 * Keeps one toast on screen and a queue behind it in a single shared state. No timer runs: Show,
 * Current and Close each call Advance, which expires the old toast and brings up the next.
 */
#include "platform/DesktopNotifications.h"

#include <deque>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace platform {
namespace {

struct State {
    std::deque<DesktopNotifications::Toast> waiting;
    std::optional<DesktopNotifications::Toast> current;
    double shownAt = 0.0;
    int serial = 0;
};

State& S() {
    static State state;
    return state;
}

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// Expires the toast on screen and brings the next one up.
void Advance() {
    State& s = S();
    if (s.current && Now() - s.shownAt >= DesktopNotifications::kShowSeconds) s.current.reset();
    if (s.current || s.waiting.empty()) return;
    s.current = std::move(s.waiting.front());
    s.waiting.pop_front();
    // A toast waits with serial 0 and gets its real one here, so the last serial is also the count
    // of toasts shown.
    s.current->serial = ++s.serial;
    // The time starts when the toast comes up, not when it was queued: one brought up by a poll at
    // 20 s lasts until 26 s.
    s.shownAt = Now();
    if (!engine::Application::isFocused()) engine::Application::RequestAttention();
}

} // namespace

void DesktopNotifications::Show(const std::string& title, const std::string& text) {
    State& s = S();
    if (s.waiting.size() >= kMaxWaiting) {
        engine::Logger::LogWarning("Notifications : too many waiting, one dropped");
        return;
    }
    s.waiting.push_back({title, text, 0});
    Advance();
}

std::optional<DesktopNotifications::Toast> DesktopNotifications::Current() {
    Advance();
    return S().current;
}

std::size_t DesktopNotifications::waiting() { return S().waiting.size(); }

void DesktopNotifications::Close() {
    S().current.reset();
    Advance();
}

int DesktopNotifications::shownCount() { return S().serial; }

void DesktopNotifications::ResetForTests() { S() = State{}; }

} // namespace platform
