/*
 * Prepares each sign-in test and checks it afterwards. SetUp answers the configuration, ban, name
 * and time-event paths with plain successes and subscribes to the sign-in callback; the
 * verification path is left to the tests. A test scripts the platform, starts the controller
 * through StartInSplash and plays time until SignInEnded finds its line in the log. TearDown then
 * compares the log with the requests the server recorded.
 */
#pragma once
// Sign-in tests: the controller with its token component, the games-platform stand-in
// scripted by the test, and the loopback server behind every host.
#include <string>

#include "StartupFixture.h"
#include "content/DialogTemplates.h"
#include "content/GaragePlaceholder.h"
#include "content/SplashScene.h"
#include "engine/SceneManager.h"
#include "startup/GetToken.h"

inline const char* kVerifyPath = "/BrimhaltIAP/verify_id.jsp";
inline const char* kBanPath = "/BrimhaltIM/get_ban_info.jsp";
inline const char* kNamePath = "/Brimhalt/get_player_info.jsp";
inline const char* kTimeEventPath = "/Brimhalt/get_time_event.jsp";
inline const char* kHeartPath = "/BrimhaltInfo/heart_beat.jsp";
inline const char* kAdPath = "/Brimhalt/get_hybrid_info.jsp";

class SignInFixture : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        content::RegisterDialogTemplates();
        content::RegisterGaragePlaceholder();
        // Builds only the GUI manager under the name of the game's splash scene; TearDown
        // registers the game's own builder again.
        engine::SceneRegistry::Add("SplashScene", [] { content::BuildSceneGuiManager(); });
        server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({})));
        server.On(kBanPath, LoopbackReply::Ok(R"({"banned": false, "message": "", "timeRemain": "0"})"));
        server.On(kNamePath, LoopbackReply::Ok(R"({"name": "Server Name", "error": ""})"));
        server.On(kTimeEventPath, LoopbackReply::Ok(R"({"nextWeek": "1000"})"));
        // Notes at each callback whether the verification reply was already logged, so a test can
        // check the order of the two events as well as their number.
        callbackToken = NetworkChecker::SignInCallBack.Subscribe([this] {
            ++callbacks;
            verifyHandledAtCallback.push_back(log.Contains("Verify id reply : "));
        });
    }
    void TearDown() override {
        // Needs the recorded requests and the log, so it runs before the base class tears down.
        ExpectTokensNeverLogged();
        callbackToken.Reset();
        StartupFixture::TearDown();
        content::RegisterSplashScene();   // the game's own splash scene again
    }

    // The controller in the splash scene after its first frame; sign-in follows the configuration.
    NetworkChecker* StartInSplash() {
        engine::SceneManager::LoadScene("SplashScene");
        Frame();
        auto* checker = Make<NetworkChecker>("NetworkChecker");
        checker->gameObject()->AddComponent<GetToken>();
        Frame();
        return checker;
    }

    void Script(const std::string& id, const std::string& email = "") {
        platform::GamesPlatform::Script script;
        script.id = id;
        script.email = email;
        platform::GamesPlatform::SetScript(script);
    }

    // Reads the log, so a test with several sign-ins has to clear it between them, or the line of
    // the previous one would end the wait at once.
    bool SignInEnded() const { return log.Contains("Uploading the journal after sign-in"); }

    // Every token the server heard is absent from every log line.
    void ExpectTokensNeverLogged() {
        for (const auto& request : server.Requests())
            for (const auto& [name, value] : request.fields) {
                // An empty value is skipped because an empty text is contained in every line.
                if ((name == "token" || name == "accessToken") && !value.empty()) {
                    EXPECT_EQ(log.CountContaining(value), 0) << "the token reached the log";
                }
            }
    }

    int callbacks = 0;
    std::vector<bool> verifyHandledAtCallback;
    engine::EventToken callbackToken;
};
