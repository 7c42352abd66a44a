#pragma once
// The engine log: one thread-safe sink chain. Everything the engine and the game log
// (workers and writer threads too) passes through here; tests capture it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error, Exception, Assert };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    std::string contextName;    // name of the object the message concerns, "" when none
    std::uint64_t contextId = 0;
};

// Keeps a sink registered while alive.
class LogSinkToken {
public:
    LogSinkToken() = default;
    explicit LogSinkToken(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
    void Reset() { handle_.reset(); }
private:
    std::shared_ptr<void> handle_;
};

class Logger {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(const std::string& message, const Object* context = nullptr);
    static void LogWarning(const std::string& message, const Object* context = nullptr);
    static void LogError(const std::string& message, const Object* context = nullptr);
    static void LogException(const std::string& what, const Object* context = nullptr);
    static void Write(LogType type, const std::string& message, const Object* context = nullptr);

    // Sinks are called under the log's lock, in registration order.
    [[nodiscard]] static LogSinkToken AddSink(Sink sink);

    // The console sink (stderr); on by default, tests may silence it.
    static void SetConsoleEnabled(bool enabled);
};

const char* LogTypeName(LogType type);

} // namespace engine
