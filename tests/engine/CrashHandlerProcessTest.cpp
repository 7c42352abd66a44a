// The crash handler in a dying process: each fatal cause ends the process by its own signal
// and leaves exactly one report naming it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/CrashReports.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

// In the child: no core file, the test's folder, the handler in place.
void PrepareChild(const std::string& folder) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // An ordinary exit code does not match KilledBySignal, so a failed chdir fails the test
    // instead of passing unnoticed.
    if (chdir(folder.c_str()) != 0) std::_Exit(3);
    engine::Logger::SetConsoleEnabled(false);
    engine::CrashReports::InstallHandler();
    // The parent searches the report for this text, to show that log lines written before the
    // crash are carried into it.
    engine::Logger::Log("the last line before the crash");
}

// The page is mapped but allows no access, so the write is certain to fault; volatile keeps the
// compiler from dropping it.
void WriteToAPageWithoutAccess() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Runs past any stack; the array keeps each frame from being folded away.
volatile int g_depthLimit = 1 << 30;
// Adding frame[0] after the call keeps this from being a tail call that could become a loop. The
// limit is volatile, so the compiler cannot work out the depth; 2^30 frames of at least 1 KiB
// would need about 1 TiB of stack.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= g_depthLimit) return frame[0];
    return Recurse(depth + 1) + frame[0];
}

// An exception that leaves a thread's function calls std::terminate, which by default aborts. So
// the signal is SIGABRT, while the report opens with the exception's text.
void ThrowOutOfAThread() {
    std::thread([] { throw std::runtime_error("Button press exception"); }).join();
}

// Without a newline, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct Crash {
    const char* name;
    // A plain function pointer; the lambdas in the list below convert to it because they capture
    // nothing.
    void (*cause)();
    int signal;
    const char* firstLine;
};

class CrashHandlerProcess : public ::testing::TestWithParam<Crash> {};

TEST_P(CrashHandlerProcess, EndsByItsSignalWithOneReportNamingIt) {
    // The fast style forks and goes straight on with the statement, so the child uses the folder
    // made here. The threadsafe style would run the test again from its start, with a TempDir of
    // its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const Crash crash = GetParam();
    // The empty pattern accepts whatever the child prints; what counts is the signal that ended
    // it.
    EXPECT_EXIT(
        {
            PrepareChild(dir.path());
            crash.cause();
        },
        ::testing::KilledBySignal(crash.signal), "");
    const auto reports = engine::CrashReports::List();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(FirstLine(reports[0].text), crash.firstLine);
    EXPECT_NE(reports[0].text.find("Build version: " + engine::Application::version()), std::string::npos);
    EXPECT_NE(reports[0].text.find("Platform: "), std::string::npos);
    EXPECT_NE(reports[0].text.find("Backtrace:"), std::string::npos);
    EXPECT_NE(reports[0].text.find("the last line before the crash"), std::string::npos);
    const auto perms = std::filesystem::status(engine::CrashReports::Folder() + "/" + reports[0].file).permissions();
    // Read and write for the owner and nothing for others (0600). The mask leaves the set-id and
    // sticky bits out of the comparison.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CrashHandlerProcess,
    ::testing::Values(Crash{"WriteToAPageWithoutAccess", WriteToAPageWithoutAccess, SIGSEGV, "SIGSEGV"},
                      Crash{"StackOverflow", [] { Recurse(0); }, SIGSEGV, "SIGSEGV"},
                      Crash{"Abort", [] { std::abort(); }, SIGABRT, "SIGABRT"},
                      Crash{"UncaughtException", ThrowOutOfAThread, SIGABRT,
                            "Unhandled exception: Button press exception"}),
    [](const ::testing::TestParamInfo<Crash>& info) { return std::string(info.param.name); });

} // namespace
