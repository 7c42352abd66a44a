/*
 * Sends each log line to a settable sink, or to stderr when none is set. One mutex covers the
 * choice and the write, so a sink runs with it held and must not call Log or SetLogSink.
 */
#include "tools/devserver/DevLog.h"

#include <cstdio>
#include <mutex>

namespace devserver {

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
} // namespace

void Log(const std::string& line) {
    std::lock_guard<std::mutex> lock(LogMutex());
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "devserver: %s\n", line.c_str());
    std::fflush(stderr);
}

void SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Sink() = std::move(sink);
}

} // namespace devserver
