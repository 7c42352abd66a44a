#pragma once
// Stand-in for the device's runtime permissions. The desktop holds every permission, so the
// game sees no request. Tests take a permission away and script the answers, each delivered
// from the stand-in's own thread as a phone delivers it.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class RuntimePermissions {
public:
    struct Callbacks {
        std::function<void(const std::string&)> granted;
        std::function<void(const std::string&)> denied;
        std::function<void(const std::string&)> deniedDontAskAgain;
    };
    enum class Answer { Grant, Deny, DenyDontAskAgain };

    static bool HasPermission(const std::string& permission);
    // Answers with the next scripted answer (granted when none is left) on another thread.
    static void Request(const std::string& permission, Callbacks callbacks);

    // ---- tests
    static void SetHeld(bool held);
    static void ScriptAnswers(std::vector<Answer> answers);
    static int requestCount();
    // Waits for every answer thread to finish.
    static void JoinAnswers();
    static void ResetForTests();
};

} // namespace platform
