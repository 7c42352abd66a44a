#pragma once
// Crash reports of earlier runs, one file a report in the data folder's "CrashReports"
// ("crash_<UTC epoch ms>_<pid>.txt"), and the handler that writes them when the process dies
// by a fatal signal or an uncaught exception.
#include <string>
#include <vector>

#include "engine/DateTime.h"

namespace engine {

struct StoredCrashReport {
    std::string text;
    DateTime time;      // UTC, read from the file name
    std::string file;   // the file's name inside the folder
};

class CrashReports {
public:
    static constexpr int kKeptReports = 20;
    static constexpr std::size_t kMaxReadBytes = 64 * 1024;

    static std::string Folder();
    // Oldest first; only the newest kKeptReports files are kept, older ones are deleted.
    static std::vector<StoredCrashReport> List();
    static void Remove(const StoredCrashReport& report);
    static void RemoveAll();

    // Once per run of the real program, after the data folder is known. Prepares everything the
    // handler needs and installs it for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and std::terminate.
    static void InstallHandler();
    static bool HandlerInstalled();

    // The file name of a report written at that time by that process.
    static std::string FileName(long long epochMs, long long pid);
    // Reads a report file name; false for any other name.
    static bool ParseFileName(const std::string& name, long long& epochMs);
    // The text as stored: cut to kMaxReadBytes, invalid UTF-8 replaced by U+FFFD.
    static std::string CleanText(const std::string& bytes);
};

} // namespace engine
