/*
 * Signs the player in with the games platform and settles which user id the game runs under.
 * Control goes from SignIn through the platform's callback to OnAuthenticated, then to the
 * loginSucceed routine and AfterVerification, which stores the id and starts what depends on it.
 * CurrentUserId and verifyFailed carry the outcome between the last two, so one loginSucceed may
 * run at a time. SignInCallBack is raised when authentication ends and after a sign-out; it does
 * not mean the id has been verified. A separate routine fetches the time event.
 */
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "garage/GarageName.h"
#include "platform/GamesPlatform.h"
#include "profile/AchievementsHandler.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "profile/GoogleAvatar.h"
#include "social/DriftClubManager.h"
#include "social/InboxManager.h"
#include "startup/GetTimeEvent.h"
#include "startup/NetworkChecker.h"
#include "startup/PlayerConfig.h"
#include "startup/PlayerName.h"
#include "ui/GuiManager.h"

REPLY_RECORD(NetworkChecker::VerifyIdReply, userID, error)

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// AfterVerification uses this to leave out the profile-reload notice while the splash scene is
// active.
bool InSplash() { return engine::SceneManager::GetActiveScene().name() == "SplashScene"; }

} // namespace

void NetworkChecker::SignIn() {
    // Counts every request, including those that return below because the player is already signed
    // in.
    ++signInRequests;
    Debug::Log(" SignIn start");
    if (platform::GamesPlatform::IsSignedIn()) return;
    Debug::Log(" sigin try Please wait...");
    // The answer may come after this object is gone, so the callback holds a Ref and tests it
    // before the call.
    engine::Ref<NetworkChecker> self = this;
    platform::GamesPlatform::Authenticate([self](bool success) {
        if (self) self->OnAuthenticated(success);
    });
}

void NetworkChecker::OnAuthenticated(bool success) {
    // loginSucceed takes the platform's player id as the user id, so a success with an empty id is
    // handled as a failure.
    if (success && platform::GamesPlatform::PlayerId().empty()) {
        Debug::LogError("Sign-in reported success without a player id");
        success = false;
    }
    Debug::Log(std::string("finally sign in done with result success : ") + TrueFalse(success));
    if (success) {
        // A run left from an earlier sign-in is stopped first; otherwise two routines could both
        // write CurrentUserId and verifyFailed.
        StopRoutine("loginSucceed");
        StartRoutine("loginSucceed");
    } else {
        Debug::Log("failed to Authenticate ");
        // Without a sign-in the game goes on under the id already held by ConfigFile.
        PlayerPrefsWrapper::SelectProfile(ConfigFile::UserId());
    }
    SignInCallBack.Raise();
}

// Gives the id from a usable reply. The reply's error is tested before its userID, so a reply
// carrying both is refused, and error is written only when no id is returned.
std::optional<std::string> NetworkChecker::VerifiedId(const std::string& replyText, std::string& error) {
    auto reply = ReadReplyText<VerifyIdReply>(replyText);
    if (!reply) {
        error = "unreadable reply";
        return std::nullopt;
    }
    if (!reply->error.empty()) {
        error = reply->error;
        return std::nullopt;
    }
    if (reply->userID.empty()) {
        error = "no userID in the reply";
        return std::nullopt;
    }
    return reply->userID;
}

engine::Routine NetworkChecker::loginSucceed() {
    // Clears the result of an earlier run, since ids that skip the server check below never set
    // it.
    verifyFailed = false;
    CurrentUserId = platform::GamesPlatform::PlayerId();
    engine::Logger::Log("loginSucceeded with UserId: " + CurrentUserId);
    // rfind with position 0 can match only at the first character: "g12" gives 0 and is checked by
    // the server, while "a_g1" gives npos and goes straight to AfterVerification.
    if (CurrentUserId.rfind('g', 0) == 0) {
        // Polls once per frame with no time limit, because the request below needs a token.
        Debug::Log("wait token to be ready");
        while (ConfigFile::UserToken().empty()) co_await engine::NextFrame();
        Debug::Log("token is ready");
        std::shared_ptr<engine::WebRequest> request;
        for (;;) {
            // The form is rebuilt on each try, so a retry sends the token as it is then.
            engine::WebForm form;
            form.AddField("token", ConfigFile::UserToken());
            form.AddField("userID", CurrentUserId);
            form.AddField("bundle", GameConfig::bundleIdentifier());
            request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "verify_id.jsp", form);
            co_await request->Send();
            // Only transport errors are retried, without a limit. A reply that arrives but holds
            // no usable id ends the loop and is dealt with below.
            if (request->error().empty()) break;
            Debug::LogError("verify_id : " + request->error());
            co_await engine::WaitForSeconds(kVerifyRetryDelay);
        }
        Debug::Log("Verify id reply : " + request->text());
        std::string error;
        if (auto id = VerifiedId(request->text(), error)) {
            // The server has the last word: its id replaces the platform's, even when they differ.
            CurrentUserId = *id;
            Debug::Log("changing user id to " + CurrentUserId);
        } else {
            Debug::LogError("You got id " + CurrentUserId + " but server couldn't verify it " + error);
            // Falling back to the stored id makes AfterVerification see no change, and
            // verifyFailed keeps it from marking the id as proper.
            CurrentUserId = ConfigFile::UserId();
            verifyFailed = true;
        }
    }
    AfterVerification();
}

void NetworkChecker::AfterVerification() {
    Debug::Log("success");
    Debug::Log("Authenticated with user " + platform::GamesPlatform::UserName());
    Debug::Log("old user id " + ConfigFile::UserId());
    // Compared before SetUserId overwrites the old id; afterwards the two would be equal.
    const bool changed = ConfigFile::UserId() != CurrentUserId;
    Debug::Log(std::string("change in ids ") + TrueFalse(changed));
    ConfigFile::SetUserId(CurrentUserId);
    Debug::Log("new UserId: " + CurrentUserId);
    if (!verifyFailed) ConfigFile::SetHasProperId(true);
    PlayerConfig::GetPlayerConfig(CurrentUserId);
    StartRoutine(_GetPlayerInfo(CurrentUserId));
    // The profile is switched before SocialID is written, so the write follows the selection of
    // the new id.
    PlayerPrefsWrapper::SelectProfile(ConfigFile::UserId());
    PlayerPrefsWrapper::SetString("SocialID", ConfigFile::UserId());
    // A change during the splash scene takes neither branch: no notice, no inbox logout and no
    // avatar update.
    if (changed && !InSplash()) {
        GuiManager::ShowProfileIsReloaded(gameObject());
        if (auto* inbox = InboxManager::instance()) inbox->OnLogout();
        if (AvatarManager::Instance) AvatarManager::Instance->OnLogInChanged();
    } else if (!changed) {
        Debug::Log("No change in logged in user");
    }
    // The name fetch started above may still be running, so this passes on the name stored so far,
    // with the user id as the default.
    if (auto* clubs = DriftClubManager::instance())
        clubs->ChangeName(PlayerPrefsWrapper::GetString("playerName", ConfigFile::UserId()));
    Debug::Log("Uploading the journal after sign-in");
    GameData::Upload();
}

// The label is refreshed only once the fetch has ended, because the fetch is what stores a new
// name.
engine::Routine NetworkChecker::_GetPlayerInfo(std::string playerId) {
    co_await player_name::Fetch(playerId);
    if (auto* label = GarageName::instance()) label->Refresh();
}

// Leaves CurrentUserId and ConfigFile's user id as they are; only the platform session and the
// avatar picture change here.
void NetworkChecker::DoSignOut() {
    platform::GamesPlatform::SignOut();
    Debug::Log(std::string("Signout status : ") + TrueFalse(platform::GamesPlatform::IsSignedIn()));
    GoogleAvatar::image = engine::Resources::Load<engine::Texture2D>("theme1/HD/Profile");
    SignInCallBack.Raise();
}

// Only asks for confirmation; the sign-out itself is done by DoSignOut.
void NetworkChecker::SignOut() { GuiManager::SetGui(GuiManager::ShowSignOutConfirmation(gameObject()), ""); }

void NetworkChecker::AskSignIn() {
    Debug::Log("AskSignin");
    if (CheckInternetConnection()) GuiManager::SetGui(GuiManager::ShowYouMustSignIn(gameObject()), "");
    else GuiManager::ShowConnectThenTryAgain(gameObject());
}

void NetworkChecker::StartTimeEvent() { StartRoutine(getTimeEvent()); }

// Retries until one request completes without a transport error, then ends for good. If Read
// refuses that reply, the routine still ends, but OnGetTimeEvent is not raised.
engine::Routine NetworkChecker::getTimeEvent() {
    for (;;) {
        if (!CheckInternetConnection()) {
            Debug::LogError("GetTimeEvent : no network");
            co_await engine::WaitForSeconds(kTimeEventRetryDelay);
            continue;
        }
        engine::WebForm form;
        form.AddField("userID", ConfigFile::UserId());
        form.AddField("accessToken", ConfigFile::UserToken());
        form.AddField("bundle", GameConfig::bundleIdentifier());
        auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_time_event.jsp", form);
        co_await request->Send();
        if (request->error().empty()) {
            if (GetTimeEvent::Read(request->text())) OnGetTimeEvent.Raise();
            co_return;
        }
        Debug::LogError("GetTimeEvent : " + request->error());
        co_await engine::WaitForSeconds(kTimeEventRetryDelay);
    }
}

void NetworkChecker::SetUpSignIn() {
    platform::GamesPlatform::Configuration configuration;
    configuration.requestServerAuthCode = true;
    configuration.forceRefresh = false;
    configuration.requestIdToken = true;
    platform::GamesPlatform::Configure(configuration, gameObject());
    // The functions handed over here ask the platform at each call, so they follow later sign-ins
    // and sign-outs.
    ConfigFile::SetSocialIdSource([] { return platform::GamesPlatform::PlayerId(); });
    AchievementsHandler::IsSignedIn = [] { return platform::GamesPlatform::IsSignedIn(); };
    AchievementsHandler::ReportProgress = [](const std::string& id, double progress, std::function<void(bool)> done) {
        platform::GamesPlatform::ReportProgress(id, progress, std::move(done));
    };
}
