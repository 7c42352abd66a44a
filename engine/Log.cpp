/*
 * Passes each log message to stderr and to the registered sinks, one message at a time under a
 * single mutex. The convenience functions all lead to Write. AddSink returns a token whose release
 * takes the sink out again.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/Object.h"

namespace engine {
namespace {

struct SinkEntry {
    std::uint64_t id;
    Logger::Sink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    std::uint64_t nextId = 1;
    std::atomic<bool> console{true};
};

LogState& State() {
    static LogState* state = new LogState();   // never destroyed: threads may log at exit
    return *state;
}

// Takes the same non-recursive mutex that Write holds while calling sinks, so a sink must neither
// log nor release a token during its call.
void RemoveSink(std::uint64_t id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->id == id) { s.sinks.erase(it); return; }
    }
}

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
    case LogType::Assert: return "Assert";
    }
    // Reached only by a value outside the enumeration.
    return "Log";
}

void Logger::Write(LogType type, const std::string& message, const Object* context) {
    LogEntry entry;
    entry.type = type;
    entry.message = message;
    // Without a context the entry keeps an empty name and id 0.
    if (context) {
        entry.contextName = context->name();
        entry.contextId = context->GetInstanceID();
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console.load()) {
        std::fprintf(stderr, "[%s] %s%s%s\n", LogTypeName(type), message.c_str(),
                     context ? " | " : "", context ? entry.contextName.c_str() : "");
    }
    for (auto& sink : s.sinks) sink.sink(entry);
}

void Logger::Log(const std::string& message, const Object* context) { Write(LogType::Log, message, context); }
void Logger::LogWarning(const std::string& message, const Object* context) { Write(LogType::Warning, message, context); }
void Logger::LogError(const std::string& message, const Object* context) { Write(LogType::Error, message, context); }
void Logger::LogException(const std::string& what, const Object* context) { Write(LogType::Exception, what, context); }

LogSinkToken Logger::AddSink(Sink sink) {
    auto& s = State();
    std::uint64_t id;
    {
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.sinks.push_back({id, std::move(sink)});
    }
    // The pointer is null, yet a shared_ptr still runs its deleter when the last copy goes, and
    // that removes the sink by id.
    return LogSinkToken(std::shared_ptr<void>(nullptr, [id](void*) { RemoveSink(id); }));
}

// The flag is atomic, so no lock is needed.
void Logger::SetConsoleEnabled(bool enabled) { State().console.store(enabled); }

} // namespace engine
