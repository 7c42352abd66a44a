#pragma once
// Stand-in for the social-network SDK, speaking to the local social network (the stand-in's
// "…/BrimhaltSocial/"). A session file in the data folder ("social_session.json": id, name,
// token; user-only) counts as logged in; logout deletes it. The token never leaves this
// layer: it is added to every graph request as "access_token" and never logged. Login asks
// the player through the prompt the game hands in (none: at once), then posts "login" with the
// player's name and a device key kept in the data folder, so two data folders are two
// accounts. Every completion runs on the main thread, on a later frame.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class SocialNetwork {
public:
    static constexpr const char* kSessionFile = "social_session.json";
    static constexpr const char* kDeviceFile = "social_device";

    struct Result {
        std::string error;       // "" on success
        std::string rawResult;   // the reply's JSON text ("" for a cancelled login)
        bool cancelled = false;  // the player said no to the login
    };
    using Callback = std::function<void(const Result&)>;
    // Asks the player whether to log in as name; answer(true) goes on.
    using Prompt = std::function<void(const std::string& name, std::function<void(bool)> answer)>;

    struct Settings {
        std::string graphBase;                    // ends with "/"
        std::string dataFolder;
        std::function<std::string()> playerName;  // the name the account takes
        Prompt prompt;                            // none: no question asked
    };
    static void Configure(Settings settings);

    // Reads the session file on the next frame, then calls onInitComplete; onHideUnity is
    // kept for the application's shown/hidden changes (a desktop never hides it).
    static void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideUnity);
    static bool IsInitialized();
    static bool IsLoggedIn();
    static std::string UserId();
    static std::string UserName();

    static void LogInWithPermissions(const std::vector<std::string>& permissions, Callback done);
    static void LogOut();

    enum class Method { Get, Post };
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // A graph request: query is a path under the graph base, with its own "?…" when it has one.
    static void API(const std::string& query, Method method, Callback done, const Fields& form = {});
    // An application invitation to the given ids; the reply names the request and the ids reached ("to").
    static void AppRequest(const std::string& message, const std::string& title, const std::string& data,
                           const std::vector<std::string>& to, Callback done);

    struct Session {
        std::string id, name, token;
    };
    // A session file's text; none unless it is an object with three non-empty texts.
    static std::optional<Session> ReadSession(const std::string& text);

    // ---- tests
    struct Script {
        bool refuseLogin = false;  // the prompt's answer is no
        bool failLogin = false;    // the login answers an error
        bool failGraph = false;    // every graph request answers an error
        bool hold = false;         // completions wait for Release
    };
    static void SetScript(const Script& script);
    static void Release();
    static int HeldCount();
    static void ResetForTests();
};

} // namespace platform
