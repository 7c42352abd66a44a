/*
 * Feeds ConfigFile from two sides: the sign-in event, handled by OnSignIn while the behaviour is
 * active, and named messages that bring the e-mail and token separately. Both sides write the same
 * token, so the latest write wins.
 */
#include "startup/GetToken.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"

// The strings are the names by which messages find their handlers, so renaming one here without
// its sender cuts the link.
void GetToken::OnCreate() {
    RegisterMessage("onPlayGamesEmail", &GetToken::onPlayGamesEmail);
    RegisterMessage("onPlayGamesToken", &GetToken::onPlayGamesToken);
    RegisterMessage("onPlayGamesTokenFailed", &GetToken::onPlayGamesTokenFailed);
    RegisterMessage("onPlayGamesTokenEnded", &GetToken::onPlayGamesTokenEnded);
    RegisterMessage("onGameCenterAuthDone", &GetToken::onGameCenterAuthDone);
    RegisterMessage("onGameCenterAuthError", &GetToken::onGameCenterAuthError);
}

void GetToken::OnActivated() { signIn_ = NetworkChecker::SignInCallBack.Subscribe([this] { OnSignIn(); }); }

// The callback holds this, so the subscription is dropped on deactivation and made anew on
// activation.
void GetToken::OnDeactivated() { signIn_.Reset(); }

// Signed in, the e-mail is left to onPlayGamesEmail; signed out, the user id stands in for the
// name.
void GetToken::OnSignIn() {
    Debug::Log("GetToken -> OnSignIn");
    if (platform::GamesPlatform::IsSignedIn()) {
        ConfigFile::SetUserName(platform::GamesPlatform::UserName());
        ConfigFile::SetUserToken(platform::GamesPlatform::GetServerAuthCode());
    } else {
        ConfigFile::SetUserToken("");
        ConfigFile::SetUserEmail("");
        ConfigFile::SetUserName(ConfigFile::UserId());
    }
}

void GetToken::onPlayGamesEmail(std::string email) {
    Debug::Log("Email: " + email);
    ConfigFile::SetUserEmail(email);
    PlayerPrefsWrapper::SetString("playerEmail", email);
}

void GetToken::onPlayGamesToken(std::string token) { ConfigFile::SetUserToken(token); }

void GetToken::onGameCenterAuthDone(std::string token) { ConfigFile::SetUserToken(token); }

void GetToken::onPlayGamesTokenFailed(std::string msg) { Debug::Log("PlayGames Token Retrieve Failed: " + msg); }

void GetToken::onPlayGamesTokenEnded(std::string msg) { Debug::Log("PlayGames Token Retrieve Ended: " + msg); }

void GetToken::onGameCenterAuthError(std::string error) { Debug::LogError(error); }
