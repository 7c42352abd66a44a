#pragma once
// Collects engine log entries while alive (and silences the console).
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    std::vector<engine::LogEntry> Entries() const;
    int Count(engine::LogType type) const;
    int CountContaining(const std::string& text) const;
    bool Contains(const std::string& text) const { return CountContaining(text) > 0; }
    int Errors() const { return Count(engine::LogType::Error); }
    int Total() const;
    std::string Last() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> entries_;
    engine::LogSinkToken token_;
};
