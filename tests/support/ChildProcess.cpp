/*
 * Runs a helper program with its output on a pipe and collects that output line by line. Start
 * forks and keeps the read end; WaitForLine, Wait and Kill pull data through ReadSome, which cuts
 * it into complete lines. The pipe has to be read while the child runs, or the child can block on
 * a full one. Wait and Kill reap the process and store its exit status, and the destructor kills a
 * child that is still running.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::~ChildProcess() { Kill(SIGKILL); }

// Looks beside the running test executable, so the working directory does not matter. An
// unreadable link or an absent tool gives an empty string.
std::string ChildProcess::BuiltTool(const std::string& name) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    const auto tool = self.parent_path() / name;
    return std::filesystem::exists(tool) ? tool.string() : "";
}

bool ChildProcess::StartRoomServer(const std::string& dataDir, const std::string& settingsFile) {
    const std::string devserver = BuiltTool("devserver");
    if (devserver.empty()) return false;
    // Unless the caller wants the real defaults, empty JSON objects stand in for both files. A
    // file that is already there is left as it is.
    if (!rewardDefaults) {
        std::filesystem::create_directories(dataDir);
        for (const char* name : {"rewards_defaults.json", "offers.json"}) {
            const std::filesystem::path file = std::filesystem::path(dataDir) / name;
            if (!std::filesystem::exists(file)) std::ofstream(file) << "{}\n";
        }
    }
    if (!Start({devserver, "--port", "0", "--room-port", "0", "--data", dataDir, "--settings-out", settingsFile})) return false;
    // Returns once the server has announced that it is listening, so that a caller does not
    // connect too early.
    return !WaitForLine("room service listening on 127.0.0.1:").empty();
}

bool ChildProcess::Start(const std::vector<std::string>& argv) {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of this and other started programs. The
    // copies made by dup2 do not inherit the flag, so the child's output stays open.
    if (argv.empty() || pipe2(fds, O_CLOEXEC) != 0) return false;
    // Built before the fork because allocating is not allowed between fork and exec. The pointers
    // borrow the strings in argv, which outlive the call to execve.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const char* dir = workDir.empty() ? nullptr : workDir.c_str();
    const bool joinStderr = withStderr;
    // Between fork and exec only async-signal-safe calls: the test process has threads.
    const pid_t child = fork();
    if (child == 0) {
        // A child that crashes on purpose or is killed leaves no core file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        dup2(fds[1], STDOUT_FILENO);
        if (joinStderr) dup2(fds[1], STDERR_FILENO);
        if (dir != nullptr && chdir(dir) != 0) _exit(127);
        // No search through PATH: the first argument must be a path, and a relative one is
        // resolved after the change to workDir. A failure here shows up as exit code 127 from
        // Wait, not as false from Start.
        execve(args[0], args.data(), environ);
        _exit(127);
    }
    // The parent must give up its write end, or reading would never reach the end of the output.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        pid_ = -1;
        return false;
    }
    pid_ = child;
    out_ = fds[0];
    status_ = -1;
    return true;
}

// False means either that nothing came in time or that the output ended; callers tell the two
// apart by out_, which is -1 after the end.
bool ChildProcess::ReadSome(double timeoutSeconds) {
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeoutSeconds * 1000)) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
        close(out_);
        out_ = -1;
        return false;
    }
    partial_.append(buffer, static_cast<std::size_t>(n));
    // Only complete lines are passed on: "ab\ncd" stores "ab" and keeps "cd" until its newline
    // arrives.
    for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
    }
    return true;
}

std::string ChildProcess::WaitForLine(const std::string& prefix, double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // checked_ persists between calls, so each line is examined once. Lines skipped while
        // looking for one prefix are not found by a later call for another.
        for (; checked_ < lines_.size(); ++checked_)
            if (lines_[checked_].rfind(prefix, 0) == 0) return lines_[checked_++];
        const double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !ReadSome(left)) {
            // A read that failed with the pipe still open is tried again until the time is up.
            if (left <= 0 || out_ < 0) return "";
        }
    }
}

void ChildProcess::Drain() {
    while (ReadSome(0.0)) {
    }
}

// Gives -1 when there is no child, and also on a timeout, after which the child is still running
// and can be waited for again.
int ChildProcess::Wait(double timeoutSeconds) {
    if (pid_ <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // Output written just before the exit may still be in the pipe.
            Drain();
            // A normal exit keeps its code; death by signal becomes 128 plus the signal number, so
            // SIGKILL (9) gives 137.
            if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
            else status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
            return status_;
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
        // Output wakes the wait early; otherwise the child is looked at every 20 ms.
        if (out_ >= 0) ReadSome(0.02);
        else poll(nullptr, 0, 20);
    }
}

// Sends the signal and then waits without a time limit until the child is gone, so a signal that
// the child ignores would hold the caller here. Without a child it merely closes the pipe, which
// makes repeated calls harmless.
void ChildProcess::Kill(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
        int status = 0;
        // Keep reading while it shuts down: a child blocked on a full output pipe never exits.
        while (waitpid(pid_, &status, WNOHANG) != pid_) {
            if (out_ >= 0) {
                ReadSome(0.02);
            } else {
                // With the pipe closed there is nothing left to read, so a blocking wait replaces
                // the polling.
                waitpid(pid_, &status, 0);
                break;
            }
        }
        pid_ = -1;
        if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
        else status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
}
