/*
 * Runs the dev server inside the test process and talks to it with the game's own web requests and
 * reply readers, so both sides of the protocol are checked together. The fixture starts the server
 * on a temporary folder, loads the settings file it writes into ConfigFile, and the tests then
 * build their URLs from there. Log lines are collected through a sink shared under a mutex. Tests
 * that prepare state files must do so before StartStandIn, while the option and form decoder
 * checks need no running server.
 */
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/AtomicFile.h"
#include "startup/RamadanManager.h"
#include "startup/ServerVariables.h"
#include "startup/StartupFixture.h"
#include "support/TempDir.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/FormDecoder.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The complete form for get_config.jsp. The bundle must stay first, because the log test
// overwrites the value at index 0.
const Fields kConfigForm = {{"bundle", "com.tavrosk.brimhalt"}, {"platform", "android"}, {"bundle_version", "1.0.0"}, {"version", "5"}};
// The complete form for get_device_info.jsp; posting the bundle alone gets an error reply.
const Fields kDeviceForm = {{"deviceModel", "m"}, {"deviceType", "Desktop"}, {"bundle", "b"}, {"version", "2"},
                            {"userID", "u"}, {"systemMemorySize", "1"}, {"graphicsMemorySize", "1"},
                            {"graphicsShaderLevel", "1"}, {"maxTextureSize", "1"}, {"graphicsDeviceVersion", "g"}};

// Starting the server is left to each test, so a test can put files into the data folder first or
// do without a server.
class DevServerTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        devserver::SetLogSink([this](const std::string& line) {
            // The lock keeps a line logged from a server thread from colliding with a test that
            // reads the lines through Lines().
            std::lock_guard<std::mutex> lock(linesMutex);
            lines.push_back(line);
        });
    }
    void TearDown() override {
        // The server stops first because it may log until then, and the sink points into this
        // fixture. The sink is cleared next, before the fixture's members go away. A test that
        // started no server has a null pointer here.
        if (stand) stand->Stop();
        stand.reset();
        devserver::SetLogSink(nullptr);
        StartupFixture::TearDown();
    }
    // Starts the server and loads the settings file it wrote into the game's configuration.
    // ConfigFile's URLs name this server only after that, so tests call this before building one.
    void StartStandIn() {
        devserver::DevServerOptions options;
        options.dataDir = (std::filesystem::path(state.path()) / "devserver").string();
        options.settingsOut = (std::filesystem::path(state.path()) / "servers.json").string();
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        std::string settings;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
    }
    // Must name the same "devserver" folder that StartStandIn sets as dataDir, or tests would look
    // at files the server does not use.
    std::string StatePath(const std::string& name) const {
        return (std::filesystem::path(state.path()) / "devserver" / name).string();
    }
    // Sends and waits; the finished request.
    std::shared_ptr<engine::WebRequest> Send(std::shared_ptr<engine::WebRequest> request) {
        request->Send();
        // Send only begins the request. Until, from the fixture, waits for it to finish; if it
        // does not, the test is marked failed and the unfinished request is still returned.
        EXPECT_TRUE(Until([&] { return request->isDone(); }));
        return request;
    }
    std::shared_ptr<engine::WebRequest> Post(const std::string& url, const Fields& fields) {
        engine::WebForm form;
        for (const auto& [k, v] : fields) form.AddField(k, v);
        return Send(engine::WebRequest::Post(url, form));
    }
    std::shared_ptr<engine::WebRequest> GetUrl(const std::string& url) { return Send(engine::WebRequest::Get(url)); }
    std::string Info(const char* page) const { return ConfigFile::InformationServer() + page; }
    // Hands out a copy made under the lock, so callers can loop over it while the server goes on
    // logging.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(linesMutex);
        return lines;
    }

    TempDir state;
    std::unique_ptr<devserver::DevServer> stand;
    std::mutex linesMutex;
    std::vector<std::string> lines;
};

TEST_F(DevServerTest, TheSettingsFilePointsEveryHostAtTheStandIn) {
    StartStandIn();
    const std::string host = "127.0.0.1:" + std::to_string(stand->port());
    // The options set no port, so the one in the URLs comes from the running server and cannot be
    // written down in the test.
    EXPECT_NE(stand->port(), 0);
    EXPECT_EQ(ConfigFile::InformationServer(), "http://" + host + "/BrimhaltInfo/");
    EXPECT_EQ(ConfigFile::SERVER_URL(), "http://" + host + "/Brimhalt/");
    EXPECT_EQ(ConfigFile::IM_DOMAIN(), "127.0.0.1") << "a bare host: the inbox client adds the port";
    EXPECT_EQ(GetUrl(ConfigFile::ip4TestPage())->error(), "");
    EXPECT_EQ(GetUrl(ConfigFile::ip6TestPage())->error(), "");
}

TEST_F(DevServerTest, TheConfigurationDefaultsAreTheGamesBuiltInValues) {
    StartStandIn();
    auto request = Post(Info("get_config.jsp"), kConfigForm);
    ASSERT_EQ(request->error(), "");
    auto reply = ReadReplyText<ConfigVariableReply>(request->text());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->MultiVersion, 1.0);
    EXPECT_EQ(reply->Error, "");
    // Cars earned instead of bought: car_gt after three videos, jqs_jetfire after three shares of
    // its link, the other store cars after five videos.
    struct Earned {
        std::string id;
        int videos, shares;
        bool operator==(const Earned&) const = default;
    };
    std::vector<Earned> earned;
    for (const auto& product : reply->ProductConfig) earned.push_back({product.id, product.maxAdCount, product.maxShareCount});
    // Compares the whole list, so the order of the products and the absence of further ones are
    // checked as well.
    EXPECT_EQ(earned, (std::vector<Earned>{{"car_gt", 3, 0}, {"jqs_jetfire", 0, 3}, {"jqs_speedback", 5, 0}, {"jqs_reaper", 5, 0}}));
    std::vector<std::string> keys;
    for (const auto& v : reply->Variables) keys.push_back(v.key);
    // These keys are left out of the default reply altogether, which is different from sending
    // them with an empty value.
    for (const char* absent : {"DebugVersion", "ShareURL", "AndroidVersion", "HideCars", "ShowRaded", "CrashUpload", "NewCameraSystem"})
        EXPECT_EQ(std::count(keys.begin(), keys.end(), absent), 0) << absent;
    // Pins the exact number of variables, so a new default has to be added here too. The
    // broken-file test expects the same 22.
    EXPECT_EQ(keys.size(), 22u);

    // Applied, they change nothing but the journal switch.
    GVariable::reply = reply;
    auto* checker = Make<NetworkChecker>("checker");
    std::string failure;
    ASSERT_TRUE(ServerVariables::Apply(*checker, failure)) << failure;
    EXPECT_TRUE(GameData::Enable);
    EXPECT_EQ(AdManager::CoinsPerVideoAd, 25);
    EXPECT_EQ(AdManager::MaxCoinAdsPerDay, 5);
    EXPECT_EQ(NetworkLobby::Range1, 100.0f);
    EXPECT_EQ(NetworkLobby::Range3, 10000.0f);
    EXPECT_EQ(NetworkLobby::FindMatchRangRetryCount, 4);
    EXPECT_TRUE(NetworkLobby::UseWebRooms && NetworkLobby::EnableSwitchMasterServer && NetworkLobby::EnableMultiplayerFixV0);
    EXPECT_TRUE(EveryplayManager::EnableInSolo && EveryplayManager::EnableInMultiplayer);
    EXPECT_FALSE(ConfigFile::iOSUnderReview);
    EXPECT_EQ(NetworkChecker::ChatInterval, 5);
    EXPECT_EQ(Tolmek_controllerDetector::DefaultJoystickSensitivity, 0.5f);
    EXPECT_EQ(Tolmek_controllerDetector::DefaultSteeringSensitivity, 1.0f);
    EXPECT_EQ(Tolmek_controllerDetector::DefaultControlType, "Joypad");
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 10);
    EXPECT_EQ(NetworkChecker::FuelSlotRefillTime(), 20);
    EXPECT_EQ(OfferManager::offerIntervalInHours, 4);
    EXPECT_EQ(InvitePage::url, "invite-default");
}

// Each default is read with the game's own reader for that page, so a default the game could not
// parse fails here.
TEST_F(DevServerTest, TheOtherStartUpDefaultsReadThroughTheGamesRecords) {
    StartStandIn();
    auto device = QualityManager::ReadQualityReplay(Post(Info("get_device_info.jsp"), kDeviceForm)->text());
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->Details.DeviceQuality, 100);
    EXPECT_EQ(device->Details.Multiplayer, -1);
    EXPECT_EQ(device->Error, "");
    EXPECT_EQ(device->MultiplayerMessage, "");

    // Compares against the game's built-in names, so the two lists have to be changed together.
    EXPECT_EQ(AINamesConfig::SplitNames(GetUrl(Info("get_AI_names.jsp"))->text()), AINamesConfig::BuiltInNames());

    auto football = ScoreConfig::ReadResponse(GetUrl(ConfigFile::SERVER_URL() + "get_football_config.jsp")->text());
    ASSERT_TRUE(football.has_value());
    EXPECT_TRUE(football->hasScore && football->hasRewards);
    EXPECT_EQ(football->response.rewards.size(), 26u);
    // Sets values that differ from the expected ones first. Without this, a field already holding
    // its default would pass even if Apply wrote nothing: Football_Win has to go from 1 to 10.
    ScoreConfig::Football_Win = 1;
    ScoreConfig::daily_5_coins = ScoreConfig::weeklyOverall_1_gems = ScoreConfig::m3v3_lose_3_coins = 0;
    ScoreConfig::Apply(*football);
    EXPECT_EQ(ScoreConfig::Football_Win, 10);
    EXPECT_EQ(ScoreConfig::Football_Hattrick, 20);
    EXPECT_EQ(ScoreConfig::Football_Shame_Goal, -10);
    EXPECT_EQ(ScoreConfig::daily_5_coins, 120);
    EXPECT_EQ(ScoreConfig::weeklyOverall_1_gems, 50);
    EXPECT_EQ(ScoreConfig::m3v3_lose_3_coins, 50);

    auto events = Post(ConfigFile::InAppVerificationServer() + "get_schedule_event.jsp", {{"bundle", "b"}});
    auto running = RamadanManager::RunningEvents(events->text(), 0);
    // A value that holds no events means the reply was readable and the list empty. An unreadable
    // reply would give no value at all.
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->Events.empty());
}

// A form error is reported inside the JSON reply, not as a failed request, so the game can read it
// like any other answer.
TEST_F(DevServerTest, APostLackingAFieldGetsTheRecordsError) {
    StartStandIn();
    // The cases drop the bundle, the version and the remaining device fields in turn. The last one
    // misspells the name as "bundel", which has to count as missing.
    struct Case {
        std::string url;
        Fields fields;
    } cases[] = {
        {Info("get_config.jsp"), {{"platform", "android"}, {"bundle_version", "1"}, {"version", "5"}}},
        {Info("get_config.jsp"), {{"bundle", "b"}, {"platform", "android"}, {"bundle_version", "1"}}},
        {Info("get_device_info.jsp"), {{"bundle", "b"}}},
        {ConfigFile::InAppVerificationServer() + "get_schedule_event.jsp", {{"bundel", "b"}}},
    };
    for (const Case& c : cases) {
        auto request = Post(c.url, c.fields);
        EXPECT_EQ(request->error(), "") << c.url;
        const auto j = nlohmann::json::parse(request->text(), nullptr, false);
        ASSERT_TRUE(j.is_object()) << c.url;
        // A reply without an "Error" key reads as empty text here and fails the check too.
        EXPECT_FALSE(j.value("Error", "").empty()) << c.url;
    }
    auto config = ReadReplyText<ConfigVariableReply>(Post(Info("get_config.jsp"), {{"version", "5"}})->text());
    ASSERT_TRUE(config.has_value());
    // Bundle, platform and bundle_version are all absent from this post. The error names just the
    // first of them.
    EXPECT_EQ(config->Error, "missing field bundle");
}

TEST_F(DevServerTest, UnknownPathsLargeBodiesAndTheLog) {
    StartStandIn();
    EXPECT_EQ(GetUrl(Info("no_such_page.jsp"))->responseCode(), 404);
    EXPECT_EQ(GetUrl(ConfigFile::SERVER_URL() + "get_config.jsp")->responseCode(), 404) << "pages sit under their own base";
    Fields big = kConfigForm;
    // The padding alone is 1,048,576 + 10 = 1,048,586 bytes, so the body is over 1 MiB whatever
    // the other fields add.
    big.emplace_back("padding", std::string((1u << 20) + 10, 'x'));
    auto refused = Post(Info("get_config.jsp"), big);
    EXPECT_EQ(refused->responseCode(), 413);

    Fields secret = kConfigForm;
    // Index 0 is the bundle. The request is still answered with 200, so the value did reach the
    // page and its absence from the log means something.
    secret[0].second = "SECRET-VALUE";
    EXPECT_EQ(Post(Info("get_config.jsp"), secret)->responseCode(), 200);
    const auto seen = Lines();
    ASSERT_FALSE(seen.empty());
    for (const auto& line : seen) EXPECT_EQ(line.find("SECRET-VALUE"), std::string::npos) << line;
    // rfind with position 0 matches only at the start of the line. The space after 200 makes sure
    // the status is a whole word.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const std::string& l) { return l.rfind("POST /BrimhaltInfo/get_config.jsp 200 ", 0) == 0; }));
}

// All twelve requests are sent before the test waits for one, so the server has several of them
// open together.
TEST_F(DevServerTest, ManyClientsAtOnceAreAllAnswered) {
    StartStandIn();
    std::vector<std::shared_ptr<engine::WebRequest>> requests;
    for (int i = 0; i < 12; ++i) {
        engine::WebForm form;
        for (const auto& [k, v] : kConfigForm) form.AddField(k, v);
        requests.push_back(engine::WebRequest::Post(Info("get_config.jsp"), form));
        requests.back()->Send();
    }
    ASSERT_TRUE(Until([&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isDone(); }); }));
    for (auto& r : requests) EXPECT_EQ(r->responseCode(), 200);
}

TEST_F(DevServerTest, StateFilesGetTheirDefaultOnceAndABrokenOneIsKeptAndServedAsDefault) {
    std::filesystem::create_directories(std::filesystem::path(state.path()) / "devserver");
    // The JSON breaks off after the key, and the file is there before the server starts, so the
    // server meets it in place of its own default.
    ASSERT_TRUE(engine::AtomicFile::Write(StatePath("get_config.json"), "{\"MultiVersion\": "));
    StartStandIn();
    for (const char* name : {"get_device_info.json", "ai_names.txt", "football_config.json", "schedule_events.json"})
        EXPECT_TRUE(std::filesystem::exists(StatePath(name))) << name << ": defaults are written on the first start";
    auto reply = ReadReplyText<ConfigVariableReply>(Post(Info("get_config.jsp"), kConfigForm)->text());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->MultiVersion, 1.0);
    EXPECT_EQ(reply->Variables.size(), 22u);
    std::string kept;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(StatePath("get_config.json"), kept));
    // The broken text must survive unchanged. Overwriting it with the default would lose a
    // maintainer's edits over a typing slip.
    EXPECT_EQ(kept, "{\"MultiVersion\": ");
    const auto seen = Lines();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& l) { return l.find("is broken") != std::string::npos; }));

    // An edited file is served as edited.
    std::string written;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(StatePath("get_device_info.json"), written));
    EXPECT_EQ(QualityManager::ReadQualityReplay(written)->Details.DeviceQuality, 100);
    // The file is replaced while the server runs, and the next request must already give 50. A
    // server that read its files only at the start would still answer 100.
    ASSERT_TRUE(engine::AtomicFile::Write(StatePath("get_device_info.json"), DeviceReply(50, 0)));
    EXPECT_EQ(QualityManager::ReadQualityReplay(Post(Info("get_device_info.jsp"), kDeviceForm)->text())->Details.DeviceQuality, 50);
}

TEST_F(DevServerTest, TheFormDecoderKeepsOrderAndBadEscapes) {
    // The empty piece between && is dropped, while "c" without an equals sign becomes a field with
    // an empty value. In "%41%2" the first escape gives A and the cut-off "%2" stays as text;
    // "%zz" stays as it is too. "=v" keeps its empty name, and "%C3%A9" becomes the two UTF-8
    // bytes of one letter.
    const auto form = devserver::DecodeForm("a=1&b=x+y&&c&d=%41%2&e=%zz&a=2&=v&f=%C3%A9");
    const Fields expected = {{"a", "1"}, {"b", "x y"}, {"c", ""}, {"d", "A%2"}, {"e", "%zz"}, {"a", "2"}, {"", "v"}, {"f", "\xC3\xA9"}};
    EXPECT_EQ(form.fields, expected);
    // The name "a" occurs twice, with 1 and then 2. Get returns the first, while the field list
    // keeps both.
    EXPECT_EQ(form.Get("a"), "1");
    // Has tells a field that was sent empty from one that was not sent.
    EXPECT_TRUE(form.Has("c"));
    EXPECT_FALSE(form.Has("g"));
    EXPECT_TRUE(devserver::DecodeForm("").fields.empty());
}

TEST_F(DevServerTest, OptionsAndAPortInUse) {
    devserver::DevServerOptions options;
    std::string error;
    const char* good[] = {"devserver", "--port", "8080", "--data", "d", "--settings-out", "s.json"};
    // The count of 7 includes the program name at index 0, as in main.
    ASSERT_TRUE(devserver::ParseOptions(7, good, options, error));
    EXPECT_EQ(options.port, 8080);
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_EQ(options.settingsOut, "s.json");
    // 70000 is above 65535, the highest port, and "x" is no number. "--data" lacks its value, and
    // "--what" is not a known option.
    for (std::vector<const char*> bad : {std::vector<const char*>{"devserver", "--port", "70000"},
                                         {"devserver", "--port", "x"}, {"devserver", "--data"}, {"devserver", "--what"}}) {
        devserver::DevServerOptions o;
        EXPECT_FALSE(devserver::ParseOptions(static_cast<int>(bad.size()), bad.data(), o, error)) << bad[1];
        EXPECT_FALSE(error.empty());
    }

    StartStandIn();
    devserver::DevServerOptions clash;
    clash.port = stand->port();
    // The second server gets its own data folder, so the port is the one thing the two have in
    // common and the one reason for Start to fail.
    clash.dataDir = (std::filesystem::path(state.path()) / "other").string();
    devserver::DevServer second(clash);
    EXPECT_FALSE(second.Start(error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
}

} // namespace
