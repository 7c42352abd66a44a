/*
 * Records why the process died and manages the records afterwards. Installing copies the folder,
 * version and platform into fixed buffers, hooks a log sink that fills a ring of recent lines, and
 * only then sets the signal and terminate handlers, which read those buffers. Both handlers share
 * one flag, so the first to claim it writes the run's single report. The reading side goes by file
 * name: what does not parse as a report name is neither listed nor deleted, so the name built in
 * the handler and the parser must stay in step.
 */
#include "engine/CrashReports.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Everything the handler touches is prepared at install in fixed storage.
constexpr int kRingLines = 32;
constexpr int kLineBytes = 200;
constexpr std::size_t kAltStackBytes = 256 * 1024;

char g_folder[1024];
char g_version[128];
char g_platform[64];
char g_ring[kRingLines][kLineBytes + 1];
// Counts the lines kept so far; the row is this count modulo kRingLines. As 32 divides the range
// of unsigned, the row order stays unbroken when the counter wraps.
std::atomic<unsigned> g_ringNext{0};
std::atomic_flag g_written = ATOMIC_FLAG_INIT;
std::atomic<bool> g_installed{false};
alignas(16) char g_altStack[kAltStackBytes];
LogSinkToken g_sink;

void CopyFixed(char* out, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// --- async-signal-safe helpers: no allocation, no locks, no stdio

std::size_t Length(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

void Put(int fd, const char* s, std::size_t n) {
    // write may take only part of the bytes or be interrupted by a signal, so the loop carries on
    // from where it stopped; any other failure gives up.
    while (n > 0) {
        const ssize_t w = write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

void Put(int fd, const char* s) { Put(fd, s, Length(s)); }

// Appends the decimal digits of value at out[at]; the new end.
std::size_t AppendNumber(char* out, std::size_t at, unsigned long long value) {
    // Digits come out lowest first and are copied back in reverse. The largest 64-bit value has 20
    // digits, so 24 hold it; the do loop makes 0 print as "0".
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) out[at++] = digits[--n];
    return at;
}

std::size_t AppendText(char* out, std::size_t at, std::size_t size, const char* s) {
    while (*s != '\0' && at + 1 < size) out[at++] = *s++;
    return at;
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// The report: the cause (with detail after it), the build version, the platform, the
// backtrace and the last log lines, one item a line.
void WriteReport(const char* cause, const char* detail) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                                  static_cast<unsigned long long>(now.tv_nsec / 1000000);
    // AppendNumber takes no size, so the 64 spare bytes must cover all that follows the folder: 7
    // for "/crash_", up to 20 for each number, 1 for the underscore, 4 for ".txt" and 1 for the
    // terminator, 53 in all.
    char path[sizeof g_folder + 64];
    std::size_t at = AppendText(path, 0, sizeof path, g_folder);
    at = AppendText(path, at, sizeof path, "/crash_");
    at = AppendNumber(path, at, ms);
    path[at++] = '_';
    at = AppendNumber(path, at, static_cast<unsigned long long>(getpid()));
    at = AppendText(path, at, sizeof path, ".txt");
    path[at] = '\0';

    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Put(fd, cause);
    if (detail != nullptr) Put(fd, detail);
    Put(fd, "\nBuild version: ");
    Put(fd, g_version);
    Put(fd, "\nPlatform: ");
    Put(fd, g_platform);
    Put(fd, "\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would allocate, which may deadlock if
    // the crash happened inside malloc.
    backtrace_symbols_fd(frames, count, fd);
    Put(fd, "Last log lines:\n");
    const unsigned next = g_ringNext.load(std::memory_order_relaxed);
    const unsigned lines = std::min<unsigned>(next, kRingLines);
    // Oldest line first. With next at 40, lines is 32 and i runs from 8 to 39, so rows 8 to 31
    // come before rows 0 to 7; with next at 5 only rows 0 to 4 are read.
    for (unsigned i = next - lines; i != next; ++i) {
        const char* line = g_ring[i % kRingLines];
        // Bounded by kLineBytes as well, because the crash may have come while KeepLogLine was
        // rewriting this row.
        std::size_t length = 0;
        while (length < kLineBytes && line[length] != '\0') ++length;
        Put(fd, line, length);
        Put(fd, "\n", 1);
    }
    close(fd);
}

void OnFatalSignal(int signal, siginfo_t*, void*) {
    if (!g_written.test_and_set()) WriteReport(SignalName(signal), nullptr);
    // The default action is back (SA_RESETHAND): the process ends by this signal.
    raise(signal);
}

[[noreturn]] void OnTerminate() {
    char what[512] = "unknown";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::size_t n = 0;
            // Line breaks become spaces so that the cause stays on the report's first line.
            for (const char* s = e.what(); *s != '\0' && n + 1 < sizeof what; ++s)
                what[n++] = (*s == '\n' || *s == '\r') ? ' ' : *s;
            what[n] = '\0';
        } catch (...) {
        }
    }
    // Claiming the flag here matters for the abort below: its SIGABRT enters OnFatalSignal, which
    // then finds the flag set and leaves this more telling report alone.
    if (!g_written.test_and_set()) WriteReport("Unhandled exception: ", what);
    std::abort();
}

void KeepLogLine(const LogEntry& entry) {
    const unsigned slot = g_ringNext.load(std::memory_order_relaxed) % kRingLines;
    const std::size_t n = std::min<std::size_t>(kLineBytes, entry.message.size());
    std::memcpy(g_ring[slot], entry.message.data(), n);
    g_ring[slot][n] = '\0';
    // Advanced only after the row is filled, so a crash during the copy does not count the
    // unfinished line as the newest.
    g_ringNext.fetch_add(1, std::memory_order_release);
}

// Decodes one UTF-8 sequence at s[i]; its length, or 0 when invalid or cut short.
std::size_t ValidSequence(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t len = 0;
    unsigned code = 0;
    if (b >= 0xC2 && b <= 0xDF) { len = 2; code = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; code = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; code = b & 0x07; }
    else return 0;
    if (i + len > s.size()) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as
    // 0x20AC.
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if ((len == 3 && code < 0x800) || (len == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return len;
}

struct NamedFile {
    long long epochMs = 0;
    std::string name;
};

// The report files, oldest first; the ones beyond the newest kKeptReports are deleted.
std::vector<NamedFile> KeptFiles() {
    std::vector<NamedFile> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CrashReports::Folder(), ec)) {
        NamedFile f;
        f.name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !CrashReports::ParseFileName(f.name, f.epochMs)) continue;
        files.push_back(std::move(f));
    }
    // Times are compared as numbers, since text order would go wrong between different digit
    // counts; the name settles equal times, so the order does not depend on the directory's.
    std::sort(files.begin(), files.end(), [](const NamedFile& a, const NamedFile& b) {
        return a.epochMs != b.epochMs ? a.epochMs < b.epochMs : a.name < b.name;
    });
    // With 23 files extra is 3, and the three oldest go. A file that cannot be deleted still
    // leaves the list.
    if (files.size() > static_cast<std::size_t>(CrashReports::kKeptReports)) {
        const std::size_t extra = files.size() - CrashReports::kKeptReports;
        for (std::size_t i = 0; i < extra; ++i) fs::remove(fs::path(CrashReports::Folder()) / files[i].name, ec);
        files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(extra));
    }
    return files;
}

} // namespace

std::string CrashReports::Folder() { return Application::persistentDataPath() + "/CrashReports"; }

std::string CrashReports::FileName(long long epochMs, long long pid) {
    return "crash_" + std::to_string(epochMs) + "_" + std::to_string(pid) + ".txt";
}

bool CrashReports::ParseFileName(const std::string& name, long long& epochMs) {
    const std::string prefix = "crash_", suffix = ".txt";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t sep = middle.find('_');
    // The first underscore must have digits on both sides; a second one fails the digit test
    // below. At most 18 digits before it always fit a long long, so stoll cannot throw. In
    // "crash_1700000000000_42.txt" sep is 13.
    if (sep == 0 || sep == std::string::npos || sep + 1 == middle.size() || sep > 18) return false;
    for (std::size_t i = 0; i < middle.size(); ++i)
        if (i != sep && (middle[i] < '0' || middle[i] > '9')) return false;
    epochMs = std::stoll(middle.substr(0, sep));
    DateTime unused;
    return WallClock::TryFromEpochMilliseconds(epochMs, unused);
}

std::string CrashReports::CleanText(const std::string& bytes) {
    const std::string cut = bytes.size() > kMaxReadBytes ? bytes.substr(0, kMaxReadBytes) : bytes;
    std::string out;
    out.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size();) {
        const std::size_t len = ValidSequence(cut, i);
        if (len == 0) {
            // U+FFFD replaces one byte, then decoding resumes at the next. A character split by
            // the cut thus gives one mark for each byte left of it, E2 82 giving two.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(cut, i, len);
            i += len;
        }
    }
    return out;
}

std::vector<StoredCrashReport> CrashReports::List() {
    std::vector<StoredCrashReport> reports;
    for (const NamedFile& f : KeptFiles()) {
        std::ifstream in(fs::path(Folder()) / f.name, std::ios::binary);
        if (!in) continue;
        std::string bytes(kMaxReadBytes, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        StoredCrashReport report;
        report.text = CleanText(bytes);
        report.time = WallClock::FromEpochMilliseconds(f.epochMs);
        report.file = f.name;
        reports.push_back(std::move(report));
    }
    return reports;
}

void CrashReports::Remove(const StoredCrashReport& report) {
    long long unused = 0;
    // The parser allows just digits and one underscore between prefix and suffix, so a name with a
    // path separator never reaches remove.
    if (!ParseFileName(report.file, unused)) return;
    std::error_code ec;
    fs::remove(fs::path(Folder()) / report.file, ec);
}

void CrashReports::RemoveAll() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
        long long unused = 0;
        if (ParseFileName(entry.path().filename().string(), unused)) fs::remove(entry.path(), ec);
    }
}

bool CrashReports::HandlerInstalled() { return g_installed.load(); }

void CrashReports::InstallHandler() {
    if (g_installed.exchange(true)) return;
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    if (ec) Logger::LogWarning("Crash reports: cannot create " + Folder() + ": " + ec.message());
    // Called for its pruning alone; the list is dropped.
    KeptFiles();
    CopyFixed(g_folder, sizeof g_folder, Folder());
    CopyFixed(g_version, sizeof g_version, Application::version());
    CopyFixed(g_platform, sizeof g_platform, RuntimePlatformName(Application::platform()));

    // Loads the unwinder's library now, not inside a handler.
    void* frames[4];
    backtrace(frames, 4);

    // A stack overflow leaves no room for the handler on the stack that overflowed. The setting
    // holds for the calling thread.
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    if (sigaltstack(&alt, nullptr) != 0) Logger::LogWarning("Crash reports: no alternate signal stack");

    g_sink = Logger::AddSink(KeepLogLine);

    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    // SA_ONSTACK uses that stack; SA_RESETHAND restores the default action on entry, without which
    // the raise in OnFatalSignal would enter the handler again and again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

} // namespace engine
