#pragma once
// Stand-in for the hosted crash-reporting service: started once with a project id, takes
// error events. Events are kept in memory (newest last) instead of being sent.
#include <string>
#include <vector>

namespace platform {

class CrashReporting {
public:
    static void Initialize(const std::string& projectId, const std::string& version, const std::string& extra);
    static bool IsInitialized();
    static std::string ProjectId();
    // An error event, reported the way an unhandled error is; ignored before Initialize.
    static void ReportError(const std::string& message);
    static std::vector<std::string> ReportedErrors();
    static void ResetForTests();
};

} // namespace platform
