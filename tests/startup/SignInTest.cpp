/*
 * Drives the sign-in sequence from the platform's answer to the stored user id, then checks the
 * configuration, the profile, the log and the requests the server received. A typical test scripts
 * a player, starts the controller and waits for the sequence to end; the scripted g ids go through
 * the verification path, the p ids do not. Tests that make the configuration request fail hold
 * back the controller's own sign-in, so that they can sign in by other means. Loops that start
 * several controllers destroy each one and clear the log, because the waits read that log.
 */
#include <string>

#include "SignInFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "startup/LogOut.h"
#include "ui/GuiManager.h"

namespace {

class SignInTest : public SignInFixture {};

// Calls the parser directly, without a server. A missing error field counts as an empty one, but
// the id must be a non-empty string: the text "456" is granted, the number 456 is refused. Valid
// JSON that is not an object, such as null or [], is refused just like HTML.
TEST_F(SignInTest, TheVerificationReplyGrantsAnIdOnlyWithAnEmptyErrorAndAUserId) {
    struct Case {
        const char* reply;
        const char* id;   // nullptr: refused
    } cases[] = {
        {R"({"userID": "456", "error": ""})", "456"},
        {R"({"userID": "456"})", "456"},
        {R"({"userID": "456", "error": "not yours"})", nullptr},
        {R"({"error": ""})", nullptr},
        {R"({"userID": "", "error": ""})", nullptr},
        {R"({"userID": 456, "error": ""})", nullptr},
        {"<html>busy</html>", nullptr},
        {"null", nullptr},
        {"[]", nullptr},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so that a text left by an earlier refusal cannot satisfy the
        // check for a non-empty error.
        std::string error;
        auto id = NetworkChecker::VerifiedId(c.reply, error);
        if (c.id) {
            // Has to end the test on failure, because the next line dereferences the optional.
            ASSERT_TRUE(id.has_value()) << c.reply;
            EXPECT_EQ(*id, c.id);
        } else {
            EXPECT_FALSE(id.has_value()) << c.reply;
            EXPECT_FALSE(error.empty()) << c.reply;
        }
    }
}

TEST_F(SignInTest, AGamesIdIsVerifiedAndTheGrantedIdBecomesTheUser) {
    // A stored id that differs from the granted one makes the change visible: old becomes 456,
    // which the log reports as True.
    ConfigFile::SetUserId("old");
    Script("g123");
    server.On(kVerifyPath, LoopbackReply::Ok(R"({"userID": "456", "error": ""})"));
    // Lets the game leave the splash scene, so that the id changes in MainmenuGarage, where the
    // reload notice checked below is due.
    SetReady();
    auto* checker = StartInSplash();
    // A negative result means the condition was not met in time; ASSERT then stops before the
    // later checks read an unfinished sign-in.
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);

    auto verify = server.RequestsTo(kVerifyPath);
    ASSERT_EQ(verify.size(), 1u);
    // The size is asserted before the fields are indexed. They are compared by position, so their
    // order in the request is checked too.
    ASSERT_EQ(verify[0].fields.size(), 3u);
    EXPECT_EQ(verify[0].fields[0].first, "token");
    EXPECT_FALSE(verify[0].fields[0].second.empty());
    EXPECT_EQ(verify[0].fields[1], (std::pair<std::string, std::string>{"userID", "g123"}));
    EXPECT_EQ(verify[0].fields[2], (std::pair<std::string, std::string>{"bundle", "com.tavrosk.brimhalt"}));
    EXPECT_TRUE(log.Has("loginSucceeded with UserId: g123"));
    EXPECT_EQ(ConfigFile::UserId(), "456");
    EXPECT_TRUE(ConfigFile::HasProperId());
    EXPECT_EQ(PlayerPrefsWrapper::GetCurrentProfile(), "456");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("SocialID"), "456");
    EXPECT_TRUE(log.Has("change in ids True"));
    // Reaching the end of sign-in does not prove that the server has recorded these requests, so
    // they are awaited before the first one is indexed. The ban request must carry the granted id
    // 456, not the platform's g123.
    ASSERT_TRUE(server.WaitForCount(kBanPath, 1));
    ASSERT_TRUE(server.WaitForCount(kNamePath, 1));
    EXPECT_EQ(server.RequestsTo(kBanPath)[0].Field("userID"), "456");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(verifyHandledAtCallback, std::vector<bool>{false}) << "raised before the verification";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainmenuGarage");
    EXPECT_NE(GuiManager::profileReloaded.get(), nullptr) << "the id changed outside the splash scene";
    // ConfigFile::SocialID keeps the platform's id g123, while the preference with the key
    // SocialID holds the granted 456. The two share a name but not a value.
    EXPECT_EQ(ConfigFile::SocialID(), "g123");
    EXPECT_EQ(checker->CurrentUserId, "456");
}

// Both passes are granted 456. The first replaces a different stored id while the splash scene is
// active; the second finds 456 stored already.
TEST_F(SignInTest, InTheSplashSceneOrWithTheSameIdNoReloadIsShown) {
    for (const char* old : {"old", "456"}) {
        SCOPED_TRACE(old);
        ConfigFile::SetUserId(old);
        // The platform's state is static and outlives a controller, so each pass resets it before
        // scripting the player again.
        platform::GamesPlatform::ResetForTests();
        Script("g123");
        server.On(kVerifyPath, LoopbackReply::Ok(R"({"userID": "456", "error": ""})"));
        auto* checker = StartInSplash();   // not ready: the splash scene stays
        ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SplashScene");
        EXPECT_EQ(GuiManager::profileReloaded.get(), nullptr);
        EXPECT_EQ(ConfigFile::UserId(), "456");
        // The controller has to go before the next pass makes another, and clearing the log
        // removes the line that SignInEnded looks for.
        engine::DestroyImmediate(checker->gameObject());
        log.Clear();
    }
}

// The id p42 is stored unchanged and counts as proper without a request to the verification path.
TEST_F(SignInTest, OtherIdsAreUsedAsTheyAre) {
    Script("p42");
    StartInSplash();
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
    EXPECT_EQ(server.Count(kVerifyPath), 0);
    EXPECT_EQ(ConfigFile::UserId(), "p42");
    EXPECT_TRUE(ConfigFile::HasProperId());
}

// The three replies are an explicit refusal, text that is not JSON, and an object without a user
// id. All arrive with a success status, so they end the sequence instead of starting the retries
// that a status 500 causes.
TEST_F(SignInTest, ARefusedOrUnreadableVerificationKeepsTheIdAndRunsTheSequenceOn) {
    for (const char* reply : {R"({"error": "unknown player"})", "not json at all", R"({"error": ""})"}) {
        SCOPED_TRACE(reply);
        platform::GamesPlatform::ResetForTests();
        ConfigFile::SetUserId("old");
        // Cleared first, so that the check below shows that a refused verification does not raise
        // the flag.
        ConfigFile::SetHasProperId(false);
        Script("g7");
        server.On(kVerifyPath, LoopbackReply::Ok(reply));
        // Earlier passes have already added to this count, so the wait below asks for one more
        // than now: if the first pass left 1, the second waits for 2.
        const int bans = server.Count(kBanPath);
        auto* checker = StartInSplash();
        ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
        EXPECT_EQ(ConfigFile::UserId(), "old");
        EXPECT_FALSE(ConfigFile::HasProperId());
        EXPECT_TRUE(log.Has("change in ids False"));
        EXPECT_TRUE(log.Contains("but server couldn't verify it"));
        EXPECT_TRUE(checker->verifyFailed);
        ASSERT_TRUE(server.WaitForCount(kBanPath, bans + 1));
        EXPECT_EQ(PlayerPrefsWrapper::GetCurrentProfile(), "old");
        engine::DestroyImmediate(checker->gameObject());
        log.Clear();
    }
}

TEST_F(SignInTest, VerificationTransportFailuresAreRetriedEveryTwoSeconds) {
    Script("g9");
    server.On(kVerifyPath, LoopbackReply::Status(500));
    StartInSplash();
    // Waiting for the first request fixes the starting point, so the second wait measures only the
    // pause between two attempts: 2 seconds, with 0.1 allowed either way.
    ASSERT_GE(SecondsUntil([&] { return server.Count(kVerifyPath) == 1; }), 0.0);
    const double gap = SecondsUntil([&] { return server.Count(kVerifyPath) == 2; });
    EXPECT_NEAR(gap, 2.0, 0.1);
    // Replaces the failure while the controller is still retrying, so a later attempt gets the id
    // 900 and the sequence can finish.
    server.On(kVerifyPath, LoopbackReply::Ok(R"({"userID": "900", "error": ""})"));
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
    EXPECT_EQ(ConfigFile::UserId(), "900");
}

TEST_F(SignInTest, AGamesIdWithoutTokenWaitsAndSendsNothing) {
    platform::GamesPlatform::Script script;
    script.id = "g5";
    // The platform gives no code, so the token stays missing, and a g id is not sent for
    // verification without one.
    script.noAuthCode = true;
    platform::GamesPlatform::SetScript(script);
    StartInSplash();
    // Long enough for many two-second retries, so a request sent without a token would be counted.
    Play(20);
    EXPECT_TRUE(log.Has("wait token to be ready"));
    EXPECT_EQ(server.Count(kVerifyPath), 0);
    EXPECT_FALSE(SignInEnded());
    // A token reported later lets it go on.
    engine::GameObject::Find("NetworkChecker")->SendMessage("onPlayGamesToken", std::string("late-token-1"));
    server.On(kVerifyPath, LoopbackReply::Ok(R"({"userID": "g5", "error": ""})"));
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
    EXPECT_TRUE(log.Has("token is ready"));
}

TEST_F(SignInTest, SignInWhileSignedInRaisesNothingAndSignOutKeepsTheId) {
    Script("p1", "p1@example.com");
    auto* checker = StartInSplash();
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
    EXPECT_EQ(ConfigFile::UserEmail(), "p1@example.com") << "reported by message to the configuring object";
    // A later report replaces the address from the script, and the new one is also kept in the
    // preferences.
    checker->gameObject()->SendMessage("onPlayGamesEmail", std::string("p1@example.org"));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerEmail"), "p1@example.org");
    EXPECT_FALSE(ConfigFile::UserToken().empty());
    EXPECT_EQ(ConfigFile::UserName(), "Player");
    // Taken just before SignIn, so the comparison concerns that call alone: with the player signed
    // in, neither the attempts nor the callbacks may grow.
    const int attempts = platform::GamesPlatform::authenticateCount();
    checker->SignIn();
    Play(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(platform::GamesPlatform::authenticateCount(), attempts);

    // Signing out raises the same callback as signing in, hence 2. It empties the token and the
    // address, while the user id stays p1 and the name falls back to that id.
    engine::GameObject::Find("NetworkChecker")->SendMessage("DoSignOut");
    EXPECT_EQ(callbacks, 2);
    EXPECT_TRUE(log.Has("Signout status : False"));
    EXPECT_EQ(ConfigFile::UserId(), "p1");
    EXPECT_TRUE(ConfigFile::HasProperId());
    EXPECT_EQ(ConfigFile::UserToken(), "");
    EXPECT_EQ(ConfigFile::UserEmail(), "");
    EXPECT_EQ(ConfigFile::UserName(), "p1");
}

TEST_F(SignInTest, ARefusedSignInSelectsTheCurrentProfileAndTellsTheSubscribers) {
    ConfigFile::SetUserId("keep");
    platform::GamesPlatform::Script script;
    script.refuse = true;
    platform::GamesPlatform::SetScript(script);
    StartInSplash();
    // Waits for the callback, which a refused sign-in raises as well.
    ASSERT_GE(SecondsUntil([&] { return callbacks == 1; }), 0.0);
    EXPECT_TRUE(log.Has("failed to Authenticate "));
    EXPECT_TRUE(log.Has("finally sign in done with result success : False"));
    EXPECT_EQ(PlayerPrefsWrapper::GetCurrentProfile(), "keep");
    // Gives a late success time to appear in the log before its absence is checked.
    Play(3);
    EXPECT_FALSE(log.Contains("loginSucceeded"));
    EXPECT_EQ(ConfigFile::UserToken(), "");
}

TEST_F(SignInTest, AHeldSignInAnswersOnlyWhenReleased) {
    platform::GamesPlatform::Script script;
    script.id = "p3";
    script.hold = true;
    platform::GamesPlatform::SetScript(script);
    StartInSplash();
    // Without an answer no callback may come, however long the platform holds it here. Release
    // delivers the answer, and the sequence then ends with one callback in total.
    Play(5);
    EXPECT_EQ(callbacks, 0);
    platform::GamesPlatform::Release();
    ASSERT_GE(SecondsUntil([&] { return SignInEnded(); }), 0.0);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SignInTest, AConfigurationAfterAnOfflineStartFillsAnEmptyToken) {
    Script("p8");
    server.On(kConfigPath, LoopbackReply::Status(500));
    auto* checker = StartInSplash();
    ASSERT_GE(SecondsUntil([] { return NetworkChecker::StartedOffline; }), 0.0);
    platform::GamesPlatform::Authenticate({});   // signed in elsewhere meanwhile
    Frame();
    ASSERT_TRUE(platform::GamesPlatform::IsSignedIn());
    // Signing in on the platform alone does not fill the token. That happens once the
    // configuration has been fetched, which the next reply allows.
    EXPECT_EQ(ConfigFile::UserToken(), "");
    server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({})));
    ASSERT_GE(SecondsUntil([&] { return checker->variablesFetched; }), 0.0);
    EXPECT_FALSE(ConfigFile::UserToken().empty());
}

TEST_F(SignInTest, AskSignInOffersTheSignInOnlyWithANetwork) {
    auto* checker = StartInSplash();
    checker->AskSignIn();
    Frame();
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_NE(GuiManager::lastMsg->name().find("YouMustSignIn"), std::string::npos) << GuiManager::lastMsg->name();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Without a network the same call shows the message about connecting instead. Both calls write
    // AskSignin to the log, which makes the 2 below.
    checker->AskSignIn();
    Frame();
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_NE(GuiManager::lastMsg->name().find("ConnectThenTryAgain"), std::string::npos) << GuiManager::lastMsg->name();
    EXPECT_EQ(log.CountExact("AskSignin"), 2u);
}

TEST_F(SignInTest, AchievementsReachThePlatformOnlyWhileSignedIn) {
    Script("p4");
    server.On(kConfigPath, LoopbackReply::Status(500));   // no sign-in by itself
    StartInSplash();
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::Goal);
    Frame();
    EXPECT_TRUE(platform::GamesPlatform::reportedProgress().empty());
    platform::GamesPlatform::Authenticate({});
    Frame();
    // The unlock made while signed out was dropped, not queued: after this one the platform has 1
    // report, not 2.
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::Goal);
    Frame();
    ASSERT_EQ(platform::GamesPlatform::reportedProgress().size(), 1u);
    EXPECT_EQ(platform::GamesPlatform::reportedProgress()[0].second, 100.0);
    EXPECT_TRUE(platform::GamesPlatform::configuration().requestServerAuthCode);
    EXPECT_FALSE(platform::GamesPlatform::configuration().forceRefresh);
    EXPECT_TRUE(platform::GamesPlatform::configuration().requestIdToken);
}

// A sign-in button with its two labels (the "Login" one only when withLogin).
LogOut* MakeButton(bool withLogin) {
    auto* button = engine::GameObject::Create("LogOutButton");
    for (const char* name : {"Login", "Logout"}) {
        if (!withLogin && std::string(name) == "Login") continue;
        auto* label = engine::GameObject::Create(name);
        label->transform()->SetParent(button->transform(), false);
        label->AddComponent<engine::UILabel>();
    }
    // Added last, when the labels already hang below the button.
    return button->AddComponent<LogOut>();
}

// Gives false both for an object that Find does not return and for one that is switched off.
bool Active(const char* name) {
    auto* object = engine::GameObject::Find(name);
    return object && object->activeSelf();
}

TEST_F(SignInTest, TheSignInButtonShowsTheStateAndFollowsEveryChange) {
    Script("p6");
    server.On(kConfigPath, LoopbackReply::Status(500));   // signs in only by the button
    StartInSplash();
    auto* button = MakeButton(true);
    Frame();
    EXPECT_TRUE(button->loginLabel);
    EXPECT_TRUE(Active("Login"));
    EXPECT_FALSE(Active("Logout"));

    button->OnClick();
    ASSERT_GE(SecondsUntil([&] { return callbacks == 1; }), 0.0);
    EXPECT_TRUE(log.Has("LoginState now : False"));
    // Goes through the button's own pointer, so false here means that the label exists and is
    // switched off.
    EXPECT_FALSE(button->loginLabel->gameObject()->activeSelf());
    EXPECT_TRUE(button->logoutLabel->gameObject()->activeSelf());

    button->OnClick();   // signed in: the confirmation, whose first button signs out
    Frame();
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_NE(GuiManager::lastMsg->name().find("SignoutConfirmation"), std::string::npos) << GuiManager::lastMsg->name();
    // Signs out directly instead of pressing the dialog's button. No frame runs before the checks,
    // so the labels must switch within this call.
    NetworkChecker::Instance()->DoSignOut();
    EXPECT_TRUE(button->loginLabel->gameObject()->activeSelf());
    EXPECT_FALSE(button->logoutLabel->gameObject()->activeSelf());

    engine::DestroyImmediate(button->gameObject());
    // A button without a Login label has to cope with that and log it.
    MakeButton(false);
    Frame();
    EXPECT_TRUE(log.Has("login label == null"));
}

TEST_F(SignInTest, TheLocalPlayerKeepsItsIdAcrossRuns) {
    const std::string first = platform::GamesPlatform::LocalPlayerId();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], 'g');
    // Acts as a new run: the platform's state is reset, yet the same id comes back, so it must be
    // kept where the reset does not reach.
    platform::GamesPlatform::ResetForTests();
    EXPECT_EQ(platform::GamesPlatform::LocalPlayerId(), first);
}

} // namespace
