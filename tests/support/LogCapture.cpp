/*
 * Copies each log entry the sink receives into a list that tests query by type or text. One mutex
 * covers the sink and the queries, which hand out copies or counts, so logging from other threads
 * can go on meanwhile. The destructor turns the console on whatever its state was before.
 */
#include "support/LogCapture.h"

#include "core/Debug.h"

LogCapture::LogCapture() {
    engine::Logger::SetConsoleEnabled(false);
    token_ = engine::Logger::AddSink([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
    // The sink uses this object's mutex and list, so it is taken off before they are destroyed.
    token_.Reset();
    engine::Logger::SetConsoleEnabled(true);
}

std::vector<engine::LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int LogCapture::Count(engine::LogType type) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : entries_) n += e.type == type ? 1 : 0;
    return n;
}

int LogCapture::CountContaining(const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // An entry counts once however often it holds the text; an empty text matches every entry.
    for (auto& e : entries_) n += e.message.find(text) != std::string::npos ? 1 : 0;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

int LogCapture::Total() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

std::string LogCapture::Last() const {
    std::lock_guard lock(mutex_);
    return entries_.empty() ? std::string() : entries_.back().message;
}

// Leaves the locking to CountExact, as the mutex cannot be locked twice by one thread.
bool LogCapture::Has(const std::string& message) const { return CountExact(message) > 0; }

bool LogCapture::HasPrefix(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.message.rfind(prefix, 0) == 0) return true;
    return false;
}

std::size_t LogCapture::CountExact(const std::string& message) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (auto& e : entries_) n += e.message == message ? 1 : 0;
    return n;
}

// The base is built first and destroyed last, so the capture is in place the whole time Debug
// output is switched on.
DebugLogCapture::DebugLogCapture() : wasEnabled_(Debug::Enable.load()) { Debug::Enable = true; }

DebugLogCapture::~DebugLogCapture() { Debug::Enable = wasEnabled_; }
