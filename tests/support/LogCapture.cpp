#include "support/LogCapture.h"

LogCapture::LogCapture() {
    engine::Logger::SetConsoleEnabled(false);
    token_ = engine::Logger::AddSink([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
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
