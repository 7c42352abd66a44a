#pragma once
// A program started by a test with its standard output on a pipe; lines are waited for with
// a time limit. Ended by its own process id only. Children start with core dumps off.
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // A program beside the running test executable (the build folder), or "" when absent.
    static std::string BuiltTool(const std::string& name);

    // With stderr set before Start, the program's standard error joins its output lines.
    bool withStderr = false;
    // The folder the program starts in ("" for the test's own).
    std::string workDir;

    bool Start(const std::vector<std::string>& argv);
    // The built development server with its room service on free loopback ports, writing the
    // settings the game reads to settingsFile; whether its room service came up. Unless
    // rewardDefaults is set, a new data folder gets empty reward and offer files, so no
    // reward popup or offer opens over a test that does not ask for them.
    bool rewardDefaults = false;
    bool StartRoomServer(const std::string& dataDir, const std::string& settingsFile);
    pid_t pid() const { return pid_; }
    // Waits until a line starting with prefix arrives; the whole line, or "" on timeout or end.
    std::string WaitForLine(const std::string& prefix, double timeoutSeconds = 10.0);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Takes in what the program wrote so far, without waiting.
    void Drain();
    // Waits for the program to end (reading its output meanwhile): its exit status, 128 plus
    // the signal that ended it, or -1 when it still runs after the time limit.
    int Wait(double timeoutSeconds);
    // Sends the signal and waits for the exit.
    void Kill(int signal);
    // How the last run ended, as Wait reports it; -1 while it runs or before a start.
    int ExitStatus() const { return status_; }

private:
    bool ReadSome(double timeoutSeconds);

    pid_t pid_ = -1;
    int status_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t checked_ = 0;
};
