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

    // Exact message matches.
    bool Has(const std::string& message) const;
    bool HasPrefix(const std::string& prefix) const;
    std::size_t CountExact(const std::string& message) const;

private:
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> entries_;
    engine::LogSinkToken token_;
};

// A capture that also switches the game's Debug output on while alive.
class DebugLogCapture : public LogCapture {
public:
    DebugLogCapture();
    ~DebugLogCapture();
private:
    bool wasEnabled_;
};
