/*
 * Checks how the server's configuration is fetched and turned into the game's static settings and
 * stored preferences. Fetch goes through a NetworkChecker and the loopback server, which covers
 * timing, retries, the offline state and the sign-in that follows. Apply puts the rows straight
 * into GVariable::reply and calls ServerVariables, for tests that care only about what a row does.
 * The targets are static, so a test that loops over cases sets them again in each round. The
 * remaining tests cover version comparison, hidden cars and product limits.
 */
#include <string>

#include "StartupFixture.h"
#include "content/SplashScene.h"
#include "garage/InstantiateCars.h"
#include "garage/SelectCarGrid.h"
#include "engine/Transform.h"
#include "engine/Resources.h"
#include "startup/ServerVariables.h"

namespace {

class ServerConfigTest : public StartupFixture {
protected:
    // The controller fetched once against reply; true once the fetch has ended.
    NetworkChecker* Fetch(const std::string& reply) {
        // The reply has to be registered before the checker starts, because starting it sends the
        // request.
        server.On(kConfigPath, LoopbackReply::Ok(reply));
        auto* checker = StartChecker();
        EXPECT_TRUE(server.WaitForCount(kConfigPath, 1));
        EXPECT_GE(SecondsUntil([&] { return !checker->ConfigFetchRunning(); }, 5.0), 0.0);
        return checker;
    }
    static void Apply(const std::vector<std::pair<std::string, std::string>>& variables, bool expectOk = true) {
        // A fresh reply replaces the old one, so rows from an earlier call in the same test do not
        // carry over. The rows keep the order in which they are given.
        GVariable::reply = ConfigVariableReply{};
        for (const auto& [k, v] : variables) GVariable::reply->Variables.push_back({k, v});
        auto* checker = engine::GameObject::Create("checker")->AddComponent<NetworkChecker>();
        std::string failure;
        EXPECT_EQ(ServerVariables::Apply(*checker, failure), expectOk) << failure;
    }
};

TEST_F(ServerConfigTest, TheFormCarriesBundlePlatformVersionsInOrder) {
    // The version name appears in the form as bundle_version. The code 17 does not: the version
    // field is 5 whatever the build.
    SetBuild("2.3.4", 17);
    Fetch(ConfigReply({}));
    const auto posted = server.RequestsTo(kConfigPath).at(0);
    EXPECT_EQ(posted.method, "POST");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"bundle", "com.tavrosk.brimhalt"}, {"platform", "android"}, {"bundle_version", "2.3.4"}, {"version", "5"}};
    EXPECT_EQ(posted.fields, expected);
}

TEST_F(ServerConfigTest, EachRowSetsItsTarget) {
    // Stored beforehand to show that the row for this key does not overwrite an existing value.
    engine::PlayerPrefs::SetString("NewCameraSystem", "kept");
    Apply({{"CoinsPerVideoAd", "40"},
           {"MaxCoinAdsPerDay", "x"},
           {"EnableEveryplayInSolo", "FALSE"},
           {"EveryplayInMultiplayer", "no"},
           {"EnableSwitchMasterServer", "false"},
           {"EnableMultiplayerFixV0", "True"},
           {"EnableSaveHistory", "TRUE"},
           {"ShowRaded", "False"},
           {"FindMatchRange1", "250.5"},
           {"FindMatchRange2", "abc"},
           {"FindMatchRangRetryCount", "x"},
           {"ShareURL", "http://share.example/"},
           {"NewCameraSystem", "true"},
           {"IOSUnderReview", "true"},
           {"ChatMessageInterval", "abc"},
           {"CrashUpload", "true"},
           {"UseWebRooms", "false"},
           {"SteeringSensitivity", "abc"},
           {"JoystickSensitivity", "0.75"},
           {"DefaultControlType", "Tilt"},
           {"TotalFuelSlots", "14"},
           {"FuelSlotRefillTime", "0"},
           {"offerIntervalInHours", "6"}});
    EXPECT_EQ(AdManager::CoinsPerVideoAd, 40);
    // Unparsable numbers do not share one rule. This one keeps its default of 5, while
    // FindMatchRange2 and the retry count below fall to 0 and log it.
    EXPECT_EQ(AdManager::MaxCoinAdsPerDay, 5) << "try-parse keeps the default";
    EXPECT_FALSE(EveryplayManager::EnableInSolo);
    EXPECT_FALSE(EveryplayManager::EnableInMultiplayer);
    EXPECT_TRUE(EveryplayManager::EnableEveryplay);
    EXPECT_FALSE(NetworkLobby::EnableSwitchMasterServer);
    EXPECT_TRUE(NetworkLobby::EnableMultiplayerFixV0);
    EXPECT_TRUE(GameData::Enable);
    // The value arrives as "False" and is stored in lower case; the "?" default would show a
    // missing key.
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("ShowRaded", "?"), "false");
    EXPECT_FLOAT_EQ(NetworkLobby::Range1, 250.5f);
    EXPECT_EQ(NetworkLobby::Range2, 0.0f);
    EXPECT_TRUE(log.Contains("Can not parse find match range"));
    // No row was sent for this range, so it keeps its default next to the two that were set.
    EXPECT_EQ(NetworkLobby::Range3, 10000.0f);
    EXPECT_EQ(NetworkLobby::FindMatchRangRetryCount, 0);
    EXPECT_TRUE(log.Contains("Can not parse FindMatchRangRetryCount"));
    // One ShareURL row feeds both pages.
    EXPECT_EQ(InvitePage::url, "http://share.example/");
    EXPECT_EQ(ShareButton::url, "http://share.example/");
    EXPECT_EQ(engine::PlayerPrefs::GetString("NewCameraSystem"), "kept") << "only while the key is absent";
    EXPECT_TRUE(ConfigFile::iOSUnderReview);
    EXPECT_TRUE(log.Has("Network Checker : ConfigFile.iOSUnderReview : True"));
    EXPECT_EQ(NetworkChecker::ChatInterval, 5);
    EXPECT_TRUE(log.Has("ChatInterval : 5"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CrashUpload", -1), 1);
    EXPECT_FALSE(NetworkLobby::UseWebRooms);
    EXPECT_EQ(Tolmek_controllerDetector::DefaultSteeringSensitivity, 1.0f);
    EXPECT_EQ(Tolmek_controllerDetector::DefaultJoystickSensitivity, 0.75f);
    EXPECT_EQ(Tolmek_controllerDetector::DefaultControlType, "Tilt");
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 14);
    // "0" parses well but is refused by the range check, which is a different path from text that
    // does not parse.
    EXPECT_EQ(NetworkChecker::FuelSlotRefillTime(), 20) << "0 or below keeps the default";
    EXPECT_EQ(OfferManager::offerIntervalInHours, 6);
}

TEST_F(ServerConfigTest, SmallRowsOnTheirOwn) {
    Apply({{"ShowRaded", "x"}, {"ChatMessageInterval", "9"}, {"NewCameraSystem", "TRUE"}, {"EnableSaveHistory", ""}});
    // A word that is not a boolean is logged and leaves the key unwritten, so a reader still gets
    // its own default.
    EXPECT_TRUE(log.Contains("unrecognised value x"));
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("ShowRaded"));
    EXPECT_EQ(NetworkChecker::ChatInterval, 9);
    EXPECT_EQ(engine::PlayerPrefs::GetString("NewCameraSystem"), "true");
    EXPECT_FALSE(GameData::Enable) << "an empty value changes nothing";
}

TEST_F(ServerConfigTest, DebugVersionComparesWithTheVersionCode) {
    // Debugging is on when the build's code is at least the value: 17 against 16 or 17 turns it
    // on, against 18 it does not. Saving history follows the same row.
    struct Case {
        const char* value;
        bool debugging;
    } cases[] = {{"16", true}, {"17", true}, {"18", false}};
    SetBuild("1.0", 17);
    for (const Case& c : cases) {
        // Both flags are cleared in each round, since the row for 17 leaves them on and the case
        // for 18 expects them off.
        ConfigFile::underDebugging = false;
        GameData::Enable = false;
        Apply({{"DebugVersion", c.value}});
        EXPECT_EQ(ConfigFile::underDebugging, c.debugging) << c.value;
        EXPECT_EQ(static_cast<bool>(GameData::Enable), c.debugging) << c.value;
    }
}

TEST_F(ServerConfigTest, AStrictIntegerThatDoesNotParseStopsTheRest) {
    // UseWebRooms is handled before the bad TotalFuelSlots and takes effect. The two rows after it
    // do not, so those settings keep 20 and 4.
    auto* checker = Fetch(ConfigReply({{"UseWebRooms", "false"},
                                       {"TotalFuelSlots", "ten"},
                                       {"FuelSlotRefillTime", "30"},
                                       {"offerIntervalInHours", "9"}}));
    EXPECT_FALSE(NetworkLobby::UseWebRooms);
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 10);
    EXPECT_EQ(NetworkChecker::FuelSlotRefillTime(), 20);
    EXPECT_EQ(OfferManager::offerIntervalInHours, 4);
    EXPECT_TRUE(log.Contains("TotalFuelSlots is not an integer"));
    // The flag other loaders wait for is not set after a partial application.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GetConfigVariables"));
    EXPECT_FALSE(checker->variablesFetched);
    EXPECT_EQ(checker->signInRequests, 1) << "the end step still starts the sign-in";
    // Here the bad row is handled first, so UseWebRooms stays false although its own value is
    // fine.
    Apply({{"DebugVersion", "abc"}, {"UseWebRooms", "true"}}, false);
    EXPECT_FALSE(NetworkLobby::UseWebRooms);
}

TEST_F(ServerConfigTest, AStrictRowThatFailsKeepsItsTarget) {
    // The target is read through a function so that the value is fetched after Apply has run, not
    // when the table is built.
    struct Row {
        const char* key;
        int (*target)();
        int before;
    };
    const Row rows[] = {
        {"DebugVersion", [] { return static_cast<int>(ConfigFile::underDebugging); }, 1},
        {"TotalFuelSlots", [] { return NetworkChecker::TotalFuelSlots(); }, 10},
        {"FuelSlotRefillTime", [] { return NetworkChecker::FuelSlotRefillTime(); }, 20},
        {"offerIntervalInHours", [] { return OfferManager::offerIntervalInHours; }, 4},
    };
    SetBuild("1.0", 17);
    for (const Row& row : rows) {
        // Three ways to fail: no number at all, a fraction, and a whole number beyond what a
        // 32-bit int holds.
        for (const char* value : {"abc", "4.5", "99999999999"}) {
            SCOPED_TRACE(std::string(row.key) + " = " + value);
            // Set to true in each round so that a failing DebugVersion row that cleared the flag
            // would be noticed; the table expects 1.
            ConfigFile::underDebugging = true;
            Apply({{row.key, value}}, false);
            EXPECT_EQ(row.target(), row.before);
        }
    }
}

TEST_F(ServerConfigTest, AnErrorReplyAppliesNothingAndStartsTheSignIn) {
    // The reply has a valid row beside its error. The row must not reach its target, yet it can
    // still be looked up in the kept reply.
    auto* checker = Fetch(ConfigReply({{"TotalFuelSlots", "12"}}, "no configuration"));
    EXPECT_TRUE(log.Contains("no configuration"));
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 10);
    EXPECT_EQ(NetworkLobby::version, -1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GetConfigVariables"));
    EXPECT_EQ(checker->signInRequests, 1);
    ASSERT_TRUE(GVariable::reply.has_value()) << "the reply is kept, error and all";
    EXPECT_EQ(GVariable::Get("TotalFuelSlots"), "12");
}

TEST_F(ServerConfigTest, AGoodReplyIsAppliedOnceAndLaterFetchesOnlySignIn) {
    auto* checker = Fetch(ConfigReply({{"TotalFuelSlots", "12"}}));
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 12);
    EXPECT_EQ(NetworkLobby::version, 1.0);
    EXPECT_TRUE(checker->variablesFetched);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GetConfigVariables", 0), 1);
    EXPECT_TRUE(log.Has("Got GetConfigVariables"));
    EXPECT_EQ(checker->signInRequests, 1);

    // Once the variables have been applied, a further fetch skips the request and goes straight to
    // the sign-in: the server's count stays at 1 while the sign-ins rise to 2.
    checker->StartConfigFetch();
    Play(1);
    EXPECT_EQ(server.Count(kConfigPath), 1);
    EXPECT_EQ(checker->signInRequests, 2);
}

TEST_F(ServerConfigTest, UnreadableRepliesEndTheFetchWithoutTheFlag) {
    // One is not JSON, one has an array at the top and one has a number where the list belongs.
    // All three end as logged exceptions and leave the flag unset.
    for (const char* reply : {"not json", "[1,2]", R"({"Variables": 5})"}) {
        log.Clear();
        auto* checker = Fetch(reply);
        EXPECT_FALSE(checker->variablesFetched) << reply;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("GetConfigVariables")) << reply;
        EXPECT_GT(log.Count(engine::LogType::Exception), 0) << reply;
        engine::DestroyImmediate(checker->gameObject());
    }
}

TEST_F(ServerConfigTest, AHeldReplyTimesOutAfterTenSecondsAndTheNextAttemptIsStillHeard) {
    // The first request is held under a name that this test does not open, so it can end only by
    // the time limit. The second has a name of its own and can be released separately.
    std::atomic<int> posts{0};
    const std::string good = ConfigReply({{"TotalFuelSlots", "13"}});
    server.On(kConfigPath, [&](const LoopbackRequest&) {
        return LoopbackReply::Ok(good).HeldBy(++posts == 1 ? "first" : "second");
    });
    server.On("/Brimhalt/get_time_event.jsp", LoopbackReply::Ok("{}"));   // answered once, so never pending later
    bool timeEvent = false;
    auto timeEventToken = NetworkChecker::OnGetTimeEvent.Subscribe([&] { timeEvent = true; });
    // The clock has to run on while a reply is held back on purpose, so waiting for replies is
    // switched off until the second one has been released.
    waitForReplies = false;
    SetReady();   // the garage opens at once, so no alert stops time
    auto* checker = StartChecker();
    ASSERT_TRUE(server.WaitForCount(kConfigPath, 1));
    ASSERT_TRUE(Until([&] { return timeEvent; })) << "the time event is done before the clock runs";
    // The limit is ten seconds: nothing is logged at 9.9, and the error is there at 10.1.
    Play(9.9);
    EXPECT_FALSE(log.Has("Network Checker Error time limit"));
    Play(0.2);
    EXPECT_TRUE(log.Has("Network Checker Error time limit"));
    EXPECT_TRUE(NetworkChecker::StartedOffline);
    EXPECT_EQ(checker->signInRequests, 0);
    engine::WebRequest::WaitForNetwork(5.0);
    Frame();
    EXPECT_EQ(engine::WebRequest::pendingCount(), 0) << "the abandoned request is aborted";

    // The next attempt comes three seconds after the timeout. At about 12.9 seconds there is still
    // one request, at 13.2 there are two.
    Play(2.8);
    EXPECT_EQ(server.Count(kConfigPath), 1);
    Play(0.3);
    ASSERT_TRUE(server.WaitForCount(kConfigPath, 2));
    // The second reply is released some 15 seconds after the start. A limit counted from the first
    // request would have run out by now; counted from the second, only two seconds have passed.
    Play(2.0);
    server.Open("second");
    waitForReplies = true;
    EXPECT_GE(SecondsUntil([&] { return checker->variablesFetched; }, 5.0), 0.0);
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 13);
    EXPECT_FALSE(NetworkChecker::StartedOffline);
    EXPECT_EQ(log.CountContaining("Network Checker Error"), 1) << "the second attempt had its own ten seconds";
}

TEST_F(ServerConfigTest, FailedAttemptsRetryAfterThreeSeconds) {
    server.On(kConfigPath, LoopbackReply::Status(503));
    auto* checker = StartChecker();
    ASSERT_TRUE(server.WaitForCount(kConfigPath, 1));
    // The 503 comes back quickly, but the checker looks at its request once a second, so the error
    // is logged at about one second.
    Play(0.95);
    EXPECT_FALSE(log.Contains("Network Checker Error")) << "the request is tested once a second";
    Play(0.1);
    EXPECT_TRUE(log.Contains("Network Checker Error"));
    EXPECT_TRUE(NetworkChecker::StartedOffline);
    // Three seconds are counted from that error, which puts the retry at about four: none at 3.95,
    // one by 4.15.
    Play(2.9);
    EXPECT_EQ(server.Count(kConfigPath), 1);
    Play(0.2);
    EXPECT_TRUE(server.WaitForCount(kConfigPath, 2));
    EXPECT_EQ(checker->signInRequests, 0);
}

TEST_F(ServerConfigTest, WithoutANetworkNothingIsSentUntilItReturns) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    StartChecker();
    Play(8);
    // Counted over all paths, so no other start-up request may slip out either.
    EXPECT_EQ(server.Count(), 0);
    server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({})));
    // A mobile data connection is enough for the fetch to go ahead.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Play(2.1);
    EXPECT_TRUE(server.WaitForCount(kConfigPath, 1));
}

TEST_F(ServerConfigTest, AnOfflineStartStartsTheAdvertsOnTheNextGoodConfiguration) {
    Make<AdManager>("AdManager");
    // Counts the start lines in the log. Creating the AdManager gives the first, and the
    // configuration after an offline start must add exactly one more.
    const auto inits = [this] { return log.CountContaining("AdManager Init start"); };
    EXPECT_EQ(inits(), 1);
    // Set by hand in place of a failed attempt; the good configuration has to clear it again.
    NetworkChecker::StartedOffline = true;
    auto* checker = Fetch(ConfigReply({}));
    EXPECT_EQ(inits(), 2);
    EXPECT_FALSE(NetworkChecker::StartedOffline);
    EXPECT_EQ(checker->signInRequests, 1);
}

TEST_F(ServerConfigTest, VersionsCompareNumberByNumber) {
    // The parts are compared as numbers, so 1.10 is above 1.9 and 2 is below 10, where plain text
    // order says the opposite. A longer version is higher if its extra part is, as with 1.9.1, but
    // 1.0 is not lower than 1. Parts that are not numbers still have an order, and an empty
    // version is below 1.
    struct Case {
        const char* version;
        const char* other;
        bool lower;
    } cases[] = {{"1.10", "1.9", false}, {"1.9", "1.10", true}, {"1.9", "1.9", false}, {"1.9", "1.9.1", true},
                 {"1.0", "1", false},    {"2", "10", true},      {"1.a", "1.b", true}, {"", "1", true}};
    for (const Case& c : cases)
        EXPECT_EQ(ServerVariables::VersionIsLower(c.version, c.other), c.lower) << c.version << " < " << c.other;
}

TEST_F(ServerConfigTest, ANewerServerVersionOpensTheUpdatePromptInsteadOfTheSignIn) {
    content::RegisterSplashScene();
    // As text, "1.10" would sort below "1.9" and wrongly open the prompt, so this pair also checks
    // that the numeric comparison is the one in use.
    SetBuild("1.10", 1);
    auto* newer = Fetch(ConfigReply({{"AndroidVersion", "1.9"}}));
    EXPECT_EQ(newer->signInRequests, 1);
    EXPECT_EQ(engine::GameObject::Find("UpdateGUI"), nullptr);
    engine::DestroyImmediate(newer->gameObject());

    SetBuild("1.9", 1);
    auto* older = Fetch(ConfigReply({{"AndroidVersion", "1.10"}}));
    // The prompt takes the place of the sign-in, so no sign-in request may be made beside it.
    EXPECT_EQ(older->signInRequests, 0);
    auto* prompt = engine::GameObject::Find("UpdateGUI");
    ASSERT_NE(prompt, nullptr);
    // The same object holds the update panel and the sign-in panel, and just the first may be
    // showing.
    EXPECT_TRUE(prompt->transform()->Find("CheckUpdateGUI")->gameObject()->activeSelf());
    EXPECT_FALSE(prompt->transform()->Find("SigninRequired")->gameObject()->activeSelf());
    older->DestroyGUI();
    Frame();
    EXPECT_EQ(engine::GameObject::Find("UpdateGUI"), nullptr);
}

TEST_F(ServerConfigTest, NewCarsAreThePreviouslyHiddenEntriesNoLongerHidden) {
    // Entries are compared whole and without the spaces around them. "car1" counts as new when the
    // next list holds only "car10", because one name inside another is no match. With no earlier
    // list nothing can be new.
    struct Case {
        const char* previous;
        const char* next;
        const char* newCars;
    } cases[] = {{"car1, car2", "car2", "car1"}, {"car1", "car10", "car1"}, {"car10", "car1", "car10"},
                 {"", "car1", ""},               {"car1,car2", "", "car1,car2"}, {" car3 ,car4", "car4 , car5", "car3"}};
    for (const Case& c : cases) {
        // The old list must be stored first: SaveHiddenCars compares against it and then
        // overwrites it with the server's text, spaces included.
        EncryptedPlayerPrefs::SetString("HideCars", c.previous);
        NetworkChecker::SaveHiddenCars(c.next);
        EXPECT_EQ(EncryptedPlayerPrefs::GetString("NewCars", "?"), c.newCars) << c.previous << " -> " << c.next;
        EXPECT_EQ(EncryptedPlayerPrefs::GetString("HideCars", "?"), c.next);
    }
    EXPECT_TRUE(log.Has("Hide cars list from server : car4 , car5"));
}

TEST_F(ServerConfigTest, TheHiddenListReachesTheGarageWhenOneIsOpen) {
    auto* lineup = Make<InstantiateCars>("InstantiateCars");
    auto* grid = Make<SelectCarGrid>("SelectCarGrid");
    grid->carsList = grid->gameObject()->AddComponent<engine::UIGrid>();
    auto* button = engine::GameObject::Create("car1");
    button->transform()->SetParent(grid->transform(), false);
    // The button starts switched off, so finding it active shows that the new list reached the
    // open grid.
    button->SetActive(false);
    Apply({{"HideCars", "car1"}});
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("HideCars"), "car1");
    EXPECT_EQ(lineup->checkHiddenCarsCalls, 1);
    EXPECT_EQ(lineup->selectNewCarAvailableCalls, 1);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(grid->carsList->repositionNow);

    // While debugging, DebugHideCars takes precedence over HideCars, so "car9" is stored and not
    // "car1".
    ConfigFile::underDebugging = true;
    Apply({{"HideCars", "car1"}, {"DebugHideCars", "car9"}});
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("HideCars"), "car9");
}

TEST_F(ServerConfigTest, ProductLimitsAreFoundByIdWithTheEditionPrefix) {
    auto* checker = Make<NetworkChecker>("checker");
    EXPECT_FALSE(checker->GetProductConfigById("car7").has_value());
    EXPECT_TRUE(log.Contains("GetProductConfigById + id - car7 is not found"));
    // The third id contains the prefixed one but does not equal it, so a search for part of a name
    // could pick the wrong entry.
    checker->productConfigurations = {{"car7", 3, 1}, {"HVN_car7", 5, 2}, {"xHVN_car7", 7, 0}};
    EXPECT_EQ(checker->GetProductConfigById("car7")->maxAdCount, 3);
    SetBuild("1.0", 1, "com.tavrosk.helvane");
    // Under this bundle the same request finds "HVN_car7" and its 5. "xHVN_car7" has no prefixed
    // entry and is still found under its plain name.
    EXPECT_EQ(checker->GetProductConfigById("car7")->maxAdCount, 5);
    EXPECT_EQ(checker->GetProductConfigById("xHVN_car7")->maxAdCount, 7);
    EXPECT_FALSE(checker->GetProductConfigById("car8").has_value());
}

TEST_F(ServerConfigTest, LookupsWithoutAReplyOrListFindNothing) {
    EXPECT_FALSE(GVariable::Get("TotalFuelSlots").has_value());
    // A reply without a list of variables must still be readable, and a lookup in it finds nothing
    // instead of failing.
    GVariable::reply = ReadReplyText<ConfigVariableReply>(R"({"MultiVersion": 2})");
    ASSERT_TRUE(GVariable::reply.has_value());
    EXPECT_FALSE(GVariable::Get("TotalFuelSlots").has_value());
    // With a repeated key the first row wins, and keys are matched by case.
    GVariable::reply = ReadReplyText<ConfigVariableReply>(R"({"Variables": [{"key": "a", "value": "1"}, {"key": "a", "value": "2"}]})");
    EXPECT_EQ(GVariable::Get("a"), "1");
    EXPECT_FALSE(GVariable::Get("A").has_value());
}

} // namespace
