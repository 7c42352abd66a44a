/*
 * Registers a log sink for as long as the object lives and copies each entry into a vector. The
 * sink and the readers take the same mutex, so entries may arrive from other threads. The sink
 * holds this object's address, and the mutex member keeps the object from being copied or moved.
 */
#pragma once
// Collects the engine log for one test, with the console silenced.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

class CapturedLog {
public:
    CapturedLog() {
        engine::Logger::SetConsoleEnabled(false);
        token_ = engine::Logger::AddSink([this](const engine::LogEntry& e) {
            std::lock_guard lock(mutex_);
            entries_.push_back(e);
        });
    }

    // Returns a copy, so the caller can walk through it while logging goes on.
    std::vector<engine::LogEntry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    int Count(engine::LogType type) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                              [type](const engine::LogEntry& e) { return e.type == type; }));
    }
    int Errors() const { return Count(engine::LogType::Error); }
    int Total() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(entries_.size());
    }
    // Empty when nothing has been logged; use Total to tell that from an empty message.
    std::string Last() const {
        std::lock_guard lock(mutex_);
        return entries_.empty() ? std::string() : entries_.back().message;
    }

private:
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> entries_;
    engine::LogSinkToken token_;   // declared last: unregistered before the entries go
};
