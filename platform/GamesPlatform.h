#pragma once
// The games-platform sign-in service: one local player per machine ("g" + a stable id kept in
// the data folder, user name "Player"), a fresh one-time server auth code per request, sign-out
// and achievement progress. Every answer arrives on a later frame, on the main thread. Tests
// script the player and the faults. Auth codes are never logged.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace platform {

class GamesPlatform {
public:
    struct Configuration {
        bool requestServerAuthCode = false;
        bool forceRefresh = false;
        bool requestIdToken = false;
    };

    // The e-mail of a signed-in player reaches reporter as the named message "onPlayGamesEmail".
    static void Configure(const Configuration& configuration, engine::GameObject* reporter);
    static bool IsConfigured();
    static Configuration configuration();

    // done(success) on a later frame.
    static void Authenticate(std::function<void(bool)> done);
    static bool IsSignedIn();
    static std::string PlayerId();    // "" while signed out
    static std::string UserName();    // "" while signed out
    // A new code on every call; "" while signed out or when the platform gives none.
    static std::string GetServerAuthCode();
    static void SignOut();
    // done(success) on a later frame; succeeds only while signed in.
    static void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done);

    // The platform's achievements screen: a box over the game listing each achievement's
    // latest reported progress, closed by its button.
    static void ShowAchievementsUI();
    static bool IsAchievementsUIShown();
    static void CloseAchievementsUI();
    // Draws the achievements screen in the game's own looks in place of the plain box
    // (called on each show; empty: the plain box).
    static void SetAchievementsScreen(std::function<void()> open);
    // Latest progress per achievement, in the order first reported.
    static std::vector<std::pair<std::string, double>> AchievementProgress();

    // The machine's own player id, made once and kept in the persistent data folder.
    static std::string LocalPlayerId();

    // ---- tests
    struct Script {
        std::string id;          // "" plays the machine's own player
        std::string name = "Player";
        std::string email;
        bool refuse = false;     // authentication fails
        bool hold = false;       // the answer waits for Release()
        bool noAuthCode = false;
    };
    static void SetScript(const Script& script);
    static void Release();   // answers a held authentication on the next frame
    // Signs the scripted player in at once, as a finished authentication would.
    static void SignInNow();
    static int authenticateCount();
    static const std::vector<std::pair<std::string, double>>& reportedProgress();
    static void ResetForTests();
};

} // namespace platform
