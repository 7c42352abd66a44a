#pragma once
// The native share sheet, played locally: a panel over the game lists what is shared and offers
// "Mail", "Messages", "Copy link" and "Cancel" (a target answers Shared with its name; Cancel
// answers NotShared and ""). Sharing to one app alone needs that app installed, and no app is
// installed unless the settings list names it. The answer comes on the main thread. Everything
// is logged but e-mail bodies.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ShareResultState { Unknown, Shared, NotShared };

struct ShareContent {
    std::string text;
    std::string url;
    std::string filePath;
    std::string emailSubject;   // set: an e-mail, whose body is the text
    std::string app;            // set: shared to that app alone
};

class ShareSheet {
public:
    using Done = std::function<void(ShareResultState result, const std::string& app)>;

    static void Share(const ShareContent& content, Done done);
    static bool IsAppInstalled(const std::string& app);
    // The settings' list of installed apps.
    static void SetInstalledApps(std::vector<std::string> apps);
    static const char* ResultName(ShareResultState result);

    static bool IsShown();
    // While shown, and through the frame it was answered in: the input is the sheet's.
    static bool HoldsInput();
    static ShareContent Current();
    static const std::vector<std::string>& Targets();   // the panel's choices, "Cancel" last
    static void Choose(const std::string& target);

    // ---- tests
    static const std::vector<ShareContent>& shared();   // every request, in order
    static void ResetForTests();
};

} // namespace platform
