/*
 * Records and logs each address it is asked to open and, when the desktop opener is on, starts a
 * program with that address. OpenURL checks the address with Openable and passes it to
 * StartOpener, which keeps the child's pid. Finished children are reaped at the next start or
 * Reset, or by WaitForOpeners.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

extern char** environ;

namespace platform {
namespace {

struct OpenerState {
    std::vector<std::string> opened;
    bool desktop = false;
    std::string program = "xdg-open";
    std::vector<pid_t> running;
};

OpenerState& S() {
    static OpenerState s;
    return s;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Reaps openers that have finished.
void Reap() {
    auto& running = S().running;
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t pid) {
                                     int status = 0;
                                     // Zero means still running and keeps the pid. The pid itself
                                     // (ended) or -1 (no such child) drops it.
                                     return waitpid(pid, &status, WNOHANG) != 0;
                                 }),
                  running.end());
}

void StartOpener(const std::string& url) {
    Reap();
    std::string program = S().program;
    // The argument array takes writable char pointers, hence the local copies.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        engine::Logger::LogWarning("UrlOpener : could not start " + program);
        return;
    }
    S().running.push_back(pid);
}

} // namespace

bool UrlOpener::Openable(const std::string& url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

void UrlOpener::OpenURL(const std::string& url) {
    engine::Logger::Log("Opening URL " + url);
    // Kept before the checks, so opened() also lists addresses that are then refused.
    S().opened.push_back(url);
    if (!S().desktop) return;
    if (!Openable(url)) {
        engine::Logger::LogWarning("UrlOpener : refused an address that is not http or https");
        return;
    }
    StartOpener(url);
}

const std::vector<std::string>& UrlOpener::opened() { return S().opened; }

void UrlOpener::Reset() {
    // Openers still running stay in the list, so they can be reaped later.
    Reap();
    S().opened.clear();
    S().desktop = false;
    S().program = "xdg-open";
}

void UrlOpener::SetDesktopOpener(bool on) { S().desktop = on; }

void UrlOpener::WaitForOpeners() {
    for (pid_t pid : S().running) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    S().running.clear();
}

void UrlOpener::SetOpenerProgram(const std::string& program) { S().program = program; }

} // namespace platform
