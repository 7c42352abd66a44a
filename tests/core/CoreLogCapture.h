/*
 * Hooks a sink into the engine logger for the lifetime of the object and stores the entries for
 * later matching by message text. Constructor and destructor flip global switches, so two captures
 * should not overlap: the first to end would silence game logging for the other.
 */
#pragma once
// Collects what the game and the engine log while alive; switches game logging on.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "engine/Log.h"

class CoreLogCapture {
public:
    CoreLogCapture() {
        Debug::Enable = true;
        engine::Logger::SetConsoleEnabled(false);
        // The sink keeps a pointer to this object, so it must stay at its address while the token
        // is held.
        token_ = engine::Logger::AddSink([this](const engine::LogEntry& e) { entries.push_back(e); });
    }
    ~CoreLogCapture() {
        // Detach before the switches are restored, so nothing more is recorded.
        token_.Reset();
        engine::Logger::SetConsoleEnabled(true);
        Debug::Enable = false;
    }

    bool Has(const std::string& message) const {
        return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.message == message; });
    }
    bool HasPrefix(const std::string& prefix) const {
        // Searching backwards from position 0 can match only at the very start.
        return std::any_of(entries.begin(), entries.end(),
                           [&](const auto& e) { return e.message.rfind(prefix, 0) == 0; });
    }
    std::size_t Count(const std::string& message) const {
        return static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.message == message; }));
    }
    void Clear() { entries.clear(); }

    std::vector<engine::LogEntry> entries;

private:
    engine::LogSinkToken token_;
};
