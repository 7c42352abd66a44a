/*
 * Plays the splash screen's wait in simulated game time against a loopback server. The checker
 * tests for readiness on a fixed timetable and requests the garage at the first test that passes;
 * if the last one fails, an alert stops the game, and answering it starts the timetable again. The
 * tests steer this by when they set readiness, by what the config address replies and by whether
 * there is a network. Other tests cover how the garage scene is chosen and how scene names are
 * told apart.
 */
#include <string>

#include "StartupFixture.h"
#include "engine/SceneManager.h"
#include "session/GameSession.h"

namespace {

class NetworkCheckerTest : public StartupFixture {};

TEST_F(NetworkCheckerTest, ReadyTestsRunAtZeroThreeAndEachSecondToEleven) {
    // A failing config reply never makes the game ready, so SetReady alone decides the moment.
    server.On(kConfigPath, LoopbackReply::Status(500));
    struct Case {
        double readyAt;     // game seconds after the first frame
        double garageAt;    // when the garage is requested
    } cases[] = {{0.0, 0.0}, {2.5, 3.0}, {3.5, 4.0}, {6.2, 7.0}, {10.5, 11.0}};
    // Readiness is noticed only at the next test: set at 2.5 s it waits for the one at 3, and set
    // at 6.2 s for the one at 7.
    for (const Case& c : cases) {
        // Readiness left in the preferences by the last case would open the garage at once.
        engine::PlayerPrefs::DeleteAll();
        log.Clear();
        // The test at 0 s runs while the checker starts, so readiness for that case has to be set
        // before it.
        if (c.readyAt == 0.0) SetReady();
        auto* checker = StartChecker();
        if (c.readyAt > 0.0) {
            Play(c.readyAt);
            EXPECT_FALSE(GarageRequested()) << c.readyAt;
            SetReady();
        }
        const double waited = SecondsUntil([&] { return GarageRequested(); });
        // For 3.5 the wait measured is about 0.5, and 3.5 + 0.5 gives the expected 4.
        EXPECT_NEAR(c.readyAt + waited, c.garageAt, 0.05) << c.readyAt;
        EXPECT_FALSE(platform::NativeAlert::IsShown()) << c.readyAt;
        // An old checker left alive would go on testing during the next case.
        engine::DestroyImmediate(checker->gameObject());
    }
}

TEST_F(NetworkCheckerTest, AfterElevenSecondsTheAlertFreezesTheGameUntilAnswered) {
    server.On(kConfigPath, LoopbackReply::Status(500));
    auto* checker = StartChecker();
    Play(10.9);
    EXPECT_FALSE(platform::NativeAlert::IsShown());
    EXPECT_FALSE(log.Has("Ready to play : 0"));
    // 10.9 + 0.15 = 11.05 s, just past the last test.
    Play(0.15);
    ASSERT_TRUE(platform::NativeAlert::IsShown());
    EXPECT_TRUE(log.Has("Ready to play : 0"));
    EXPECT_EQ(platform::NativeAlert::Title(), "Connection error");
    EXPECT_EQ(platform::NativeAlert::Text(), checker->connectionErrorMsg);
    EXPECT_EQ(platform::NativeAlert::Text(), "Unable to connect with the server. Check your internet connection and try again");
    EXPECT_EQ(platform::NativeAlert::ButtonText(), "Try again");
    EXPECT_EQ(GameSession::timeScale(), 0.0f);

    // Time stands still: readiness alone does not end the wait.
    SetReady();
    // These frames hold 20 seconds of real time, but at a time scale of 0 none of it counts as
    // game time, so no test comes due.
    for (int i = 0; i < 200; ++i) Frame(0.1);
    EXPECT_FALSE(GarageRequested());

    platform::NativeAlert::PressButton();
    EXPECT_TRUE(log.Has("Native button clicked : Try again"));
    EXPECT_EQ(GameSession::timeScale(), 1.0f);
    Frame();
    EXPECT_TRUE(GarageRequested()) << "the restarted tests begin at 0 s";
    EXPECT_TRUE(log.Has("Network Checker start ended..."));
}

TEST_F(NetworkCheckerTest, CancellingTheAlertRestartsTheTestsToo) {
    server.On(kConfigPath, LoopbackReply::Status(500));
    StartChecker();
    Play(11.1);
    ASSERT_TRUE(platform::NativeAlert::IsShown());
    platform::NativeAlert::Cancel();
    EXPECT_TRUE(log.Has("Native button Cancelled : "));
    EXPECT_EQ(GameSession::timeScale(), 1.0f);
    Play(2.5);
    SetReady();
    // Counted from the cancel, readiness at 2.5 s is again noticed at 3 s, so the timetable
    // restarted from zero instead of carrying on from 11.
    EXPECT_NEAR(2.5 + SecondsUntil([&] { return GarageRequested(); }), 3.0, 0.05);
}

TEST_F(NetworkCheckerTest, AnErrorReplyIsPostedAgainOnlyWhenTheAlertIsAnswered) {
    server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({}, "maintenance")));
    Make<QualityManager>("QualityManager");
    StartChecker();
    Play(11.1);
    ASSERT_TRUE(platform::NativeAlert::IsShown());
    EXPECT_TRUE(log.Has("maintenance"));
    EXPECT_EQ(server.Count(kConfigPath), 1) << "an error reply is not retried by itself";
    // The error belongs to the config reply alone; the quality manager has still recorded its own
    // part as done.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("QualityManager", 0), 1);

    // The reply is replaced before the button is pressed, because the press is what posts the
    // request again.
    server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({{"TotalFuelSlots", "12"}})));
    platform::NativeAlert::PressButton();
    ASSERT_TRUE(server.WaitForCount(kConfigPath, 2));
    EXPECT_GE(SecondsUntil([&] { return GarageRequested(); }), 0.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GetConfigVariables", 0), 1);
    // The value arrives as the text "12" and is read as a number.
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 12);
}

TEST_F(NetworkCheckerTest, ReadyWithoutNetworkOpensTheGarageOnTheFirstFrameAsAnOfflineStart) {
    SetReady();
    // The network is taken away before the start, since the checker acts on it in its first frame.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    StartChecker();
    EXPECT_TRUE(GarageRequested());
    EXPECT_TRUE(NetworkChecker::StartedOffline) << "set as the load is requested, before the scene changes";
    EXPECT_TRUE(engine::SceneManager::HasPendingLoads());
    Play(10);
    EXPECT_EQ(server.Count(), 0) << "no network: nothing is sent";
    EXPECT_FALSE(log.Has("GetConfigVariables"));
}

TEST_F(NetworkCheckerTest, TheGarageSceneFollowsTheLastChoiceOnlyWhileUnlocked) {
    // A remembered garage, the preference that unlocks it and the scene that must result.
    struct Case {
        const char* last;
        const char* unlockKey;   // set to 1 when not null
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "MainmenuGarage"},
        {"MainmenuSoccer", nullptr, "MainmenuGarage"},
        {"MainmenuSoccer", "MainmenuSoccer_Unlocked", "MainmenuSoccer"},
        {"mainmenusoccer", "MainmenuSoccer_Unlocked", "MainmenuGarage"},
        {"MainMenuCorvanne", "Corvanne_Garage_Unlocked", "MainMenuCorvanne"},
        {"MainMenuCorvanne", "MainmenuSoccer_Unlocked", "MainmenuGarage"},
        {"MainmenuAirplane", "MainmenuAirplane_Unlocked", "MainmenuAirplane"},
        {"EmptyScene", nullptr, "MainmenuGarage"},
    };
    for (const Case& c : cases) {
        PlayerPrefsWrapper::DeleteAll();
        // The wrapper keeps values of its own besides the saved store, so both are cleared between
        // cases.
        PlayerPrefsWrapper::ResetForTests();
        if (c.last) PlayerPrefsWrapper::SetString("Last_Garage", c.last);
        if (c.unlockKey) PlayerPrefsWrapper::SetInt(c.unlockKey, 1);
        EXPECT_EQ(NetworkChecker::sceneToLoad(), c.expected) << (c.last ? c.last : "(none)");
    }
    NetworkChecker::SetSceneToLoad("MainMenuCorvanne");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Last_Garage"), "MainMenuCorvanne");
    PlayerPrefsWrapper::ResetForTests();   // read back from the saved store
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Last_Garage"), "MainMenuCorvanne");
}

TEST_F(NetworkCheckerTest, GarageAndGameScenesAreToldByNameInAnyCase) {
    // The marker may stand anywhere in the name, as in xMAINMENUx, but it must be unbroken: "main
    // menu" with a space is no garage.
    for (const char* garage : {"MainMenuCorvanne", "MainmenuGarage", "xMAINMENUx"}) EXPECT_TRUE(NetworkChecker::IsGarage(garage)) << garage;
    for (const char* other : {"EmptyScene", "SplashScene", "main menu"}) EXPECT_FALSE(NetworkChecker::IsGarage(other)) << other;
    for (const char* game : {"SoccerDrift", "soccerdrift_arena", "NightSOCCERDRIFT"}) EXPECT_TRUE(NetworkChecker::IsGameScene(game)) << game;
    EXPECT_FALSE(NetworkChecker::IsGameScene("Soccer Drift"));
}

TEST_F(NetworkCheckerTest, TheRegisteredControllerIsFoundByType) {
    auto* checker = Make<NetworkChecker>("NetworkChecker");
    EXPECT_EQ(NetworkChecker::Instance(), checker);
    // Once the static pointer is cleared, only a search by type can return the checker.
    NetworkChecker::instance = nullptr;
    EXPECT_EQ(NetworkChecker::Instance(), checker);
}

} // namespace
