/*
 * Keeps the crash reporter's project data and recent errors in one process-wide state, with a
 * mutex taken by each public call. Errors count only once Initialize() has run.
 */
#include "platform/CrashReporting.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    bool initialized = false;
    std::string projectId;
    std::string version;
    std::vector<std::string> errors;
};

State& S() {
    static State s;
    return s;
}

constexpr std::size_t kMaxKept = 256;

} // namespace

void CrashReporting::Initialize(const std::string& projectId, const std::string& version, const std::string& extra) {
    std::lock_guard lock(S().mutex);
    S().initialized = true;
    S().projectId = projectId;
    S().version = version;
}

bool CrashReporting::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

std::string CrashReporting::ProjectId() {
    std::lock_guard lock(S().mutex);
    return S().projectId;
}

void CrashReporting::ReportError(const std::string& message) {
    {
        std::lock_guard lock(S().mutex);
        if (!S().initialized) return;
        // At 256 entries the oldest goes first, so the 257th error leaves the list at 256.
        if (S().errors.size() >= kMaxKept) S().errors.erase(S().errors.begin());
        S().errors.push_back(message);
    }
    // Logged after the inner block has released the mutex, so logging does not hold up other
    // callers or deadlock if it leads back here.
    engine::Logger::LogError("crash report event: " + message);
}

std::vector<std::string> CrashReporting::ReportedErrors() {
    std::lock_guard lock(S().mutex);
    return S().errors;
}

void CrashReporting::ResetForTests() {
    std::lock_guard lock(S().mutex);
    S().initialized = false;
    S().projectId.clear();
    S().version.clear();
    S().errors.clear();
}

} // namespace platform
