/*
 * Checks how server addresses are built from a scheme and a table of hosts, how bad settings are
 * handled, and the hash, identifier, user value and path helpers beside them. ConfigFile keeps its
 * settings in static state, so the fixture reloads them before and after each test. Tests then
 * either read the settings file through the accessors or replace the settings with JSON text made
 * by the fixture, and look at the captured log for what was rejected.
 */
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/IPv6Checker.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

class ConfigFileTest : public EngineFixture {
protected:
    // The base fixture is set up first and torn down last, so the static state is changed only
    // while the engine environment exists.
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        IPv6Checker::IsIP6Only = false;
        ConfigFile::ReloadServerSettings();
    }
    void TearDown() override {
        // Drops whatever settings the test loaded, so they cannot leak into the next one.
        ConfigFile::ReloadServerSettings();
        IPv6Checker::IsIP6Only = false;
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
    // Gives the same host to each known key, so one call decides all addresses: keys k1 and k2
    // with host h yield {"k1": "h", "k2": "h"}. The values are pasted in without escaping, so
    // neither argument may contain a quote or a backslash.
    static std::string Settings(const std::string& scheme, const std::string& host) {
        std::string s = "{\"scheme\": \"" + scheme + "\", \"hosts\": {";
        bool first = true;
        for (const auto& key : ConfigFile::ServerHostKeys()) {
            s += (first ? "\"" : ", \"") + key + "\": \"" + host + "\"";
            first = false;
        }
        return s + "}}";
    }
};

TEST_F(ConfigFileTest, TheShippedSettingsGiveEveryAddressItsForm) {
    std::ifstream in(ConfigFile::ServerSettingsPath());
    ASSERT_TRUE(in) << ConfigFile::ServerSettingsPath();
    EXPECT_EQ(ConfigFile::scheme(), "http");
    // Checked after the scheme has been read, so that errors from loading the file are already in
    // the log.
    EXPECT_EQ(log.Errors(), 0);
    for (const auto& key : ConfigFile::ServerHostKeys()) EXPECT_NE(ConfigFile::Field(key), "") << key;

    struct Base {
        std::string value;
        const char* ending;
    } bases[] = {
        {ConfigFile::SERVER_URL(), "/Brimhalt/"},
        {ConfigFile::InAppVerificationServer(), "/BrimhaltIAP/"},
        {ConfigFile::IM_URL(), "/BrimhaltIM/"},
        {ConfigFile::STORE_SERVER(), "/BrimhaltStore/"},
        {ConfigFile::InformationServer(), "/BrimhaltInfo/"},
        {ConfigFile::REVIEW_SERVER_URL(), "/ZantharDriftReview/"},
        {ConfigFile::AD_PRIORITY_URL(), "/ZantharDriftAds/ads_priority.jsp"},
        {ConfigFile::ip4TestPage(), "/ZantharDrift/ip4_test.jsp"},
        {ConfigFile::ip6TestPage(), "/ZantharDrift/ip6_test.jsp"},
    };
    // The host part allows no colon, so shipped addresses must use the default port and lower-case
    // names.
    const std::regex form(R"(http://[a-z0-9.-]+/.*)");
    for (auto& b : bases) {
        EXPECT_TRUE(std::regex_match(b.value, form)) << b.value;
        EXPECT_TRUE(b.value.ends_with(b.ending)) << b.value;
    }
    // These are bare hosts rather than URLs, so a slash would mean that a scheme or path had
    // slipped in.
    for (const std::string& host : {ConfigFile::IM_DOMAIN(), ConfigFile::REVIEW_DOMAIN(), ConfigFile::SEARCH_DOMAIN(),
                                    ConfigFile::PHOTON_DOMAIN()}) {
        EXPECT_EQ(host.find('/'), std::string::npos) << host;
        EXPECT_FALSE(host.empty());
    }
    EXPECT_EQ(ConfigFile::Ad_URL(), ConfigFile::SERVER_URL() + "get_hybrid_info.jsp");
    EXPECT_EQ(ConfigFile::Field("ip6_ad_url"), ConfigFile::Field("ip6_server_url") + "get_hybrid_info.jsp");
    // The invitation page is expected to use https even though the shipped scheme is http.
    EXPECT_TRUE(ConfigFile::invitationPage().starts_with("https://"));
    EXPECT_TRUE(ConfigFile::invitationPage().ends_with("/store/invitation.php"));
    EXPECT_EQ(ConfigFile::im_page, "BrimhaltIM");
}

TEST_F(ConfigFileTest, TheSettingMayChooseHttps) {
    ASSERT_TRUE(ConfigFile::LoadServerSettings(Settings("https", "h.example:8443")));
    EXPECT_EQ(ConfigFile::SERVER_URL(), "https://h.example:8443/Brimhalt/");
    EXPECT_EQ(ConfigFile::Ad_URL(), "https://h.example:8443/Brimhalt/get_hybrid_info.jsp");
    // The bare domain keeps its port, while the scheme and path are left off.
    EXPECT_EQ(ConfigFile::IM_DOMAIN(), "h.example:8443");
    IPv6Checker::IsIP6Only = true;
    EXPECT_EQ(ConfigFile::Field("ip6_server_url"), ConfigFile::SERVER_URL());

    ASSERT_TRUE(ConfigFile::LoadServerSettings(Settings("http", "[::1]:8080")));
    // The IPv6-only flag is still set from above, so this and the next check read the named field
    // directly instead of going through SERVER_URL().
    EXPECT_EQ(ConfigFile::Field("server_url"), "http://[::1]:8080/Brimhalt/");

    // An unknown scheme does not refuse the settings: loading succeeds, the problem is logged and
    // http is used instead.
    ASSERT_TRUE(ConfigFile::LoadServerSettings(Settings("ftp", "h.example")));
    EXPECT_TRUE(log.Contains("unknown scheme"));
    EXPECT_EQ(ConfigFile::Field("server_url"), "http://h.example/Brimhalt/");
}

TEST_F(ConfigFileTest, BadHostsAreLoggedAndLeftEmpty) {
    // A host may hold only a name or bracketed IPv6 address and an optional port. The rows break
    // this with a path, user part, space, query or fragment, an empty name, a port that is not a
    // number or lies outside 1 to 65535, and brackets that are unclosed or hold no address.
    for (const char* host : {"evil.example/path", "user@host", "a b", "http:x", "h?q", "h#f", "", "h:0", "h:70000", "[zz]", "[::1", ":80"}) {
        // Clearing for each host ties the message checked below to this row.
        log.Clear();
        // One bad host does not make the whole load fail; it only leaves the address built from it
        // empty.
        ASSERT_TRUE(ConfigFile::LoadServerSettings(Settings("http", host))) << host;
        EXPECT_EQ(ConfigFile::SERVER_URL(), "") << host;
        // The ad address is derived from the server address, so an empty base must not leave a
        // lone "get_hybrid_info.jsp".
        EXPECT_EQ(ConfigFile::Ad_URL(), "") << host;
        EXPECT_EQ(ConfigFile::IM_DOMAIN(), "") << host;
        EXPECT_TRUE(log.Contains("bad host for server_url")) << host;
    }
}

TEST_F(ConfigFileTest, MalformedSettingsAreRefusedAndAMissingFileLoggedOnce) {
    // Loads a known good state first, so the loop can show that a refused text leaves the earlier
    // settings in force.
    ASSERT_TRUE(ConfigFile::LoadServerSettings(Settings("http", "kept.example")));
    // Besides broken JSON, the rows cover a root that is not an object, a missing host table and a
    // host table of the wrong type.
    for (const char* text : {"", "{", "[]", "{\"scheme\": \"http\"}", "{\"hosts\": 3}"}) {
        EXPECT_FALSE(ConfigFile::LoadServerSettings(text)) << text;
        EXPECT_EQ(ConfigFile::SERVER_URL(), "http://kept.example/Brimhalt/") << text;
    }

    engine::Application::SetDataPath(data->path());
    ConfigFile::ReloadServerSettings();
    // The log is cleared after the reload, so the message counted below must come from the first
    // accessor call: settings are read on demand, not by the reload.
    log.Clear();
    EXPECT_EQ(ConfigFile::SERVER_URL(), "");
    EXPECT_EQ(ConfigFile::InformationServer(), "");
    // Two accessors were called but one message is expected, so the failed load is remembered and
    // not retried on each call.
    EXPECT_EQ(log.CountContaining("no readable server settings"), 1);
}

TEST_F(ConfigFileTest, Md5IsLowerCaseHexAndEmptyForEmptyText) {
    // Empty text gives an empty result instead of the MD5 digest of zero bytes. The accented
    // letter is hashed as its two UTF-8 bytes, and the last row passes its length explicitly
    // because a plain C string would end at the embedded null and hash only "a".
    struct Case {
        std::string text, digest;
    } cases[] = {
        {"", ""},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"00000000000000000000000000000000", "cd9e459ea708a948d5c2f5a6ca8838cf"},
        {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (auto& c : cases) EXPECT_EQ(ConfigFile::getMd5Hash(c.text), c.digest) << c.text;
}

TEST_F(ConfigFileTest, GuidsAreFreshAndLowerCaseHyphenated) {
    // This is the random (version 4) form: the third group starts with 4, and the fourth with 8,
    // 9, a or b, since its top two bits are fixed to 10.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string g = ConfigFile::NewGuid();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    // A set drops duplicates, so its size reaches 100 only if no value repeated.
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(ConfigFileTest, ServiceIdentifiersHaveTheirForms) {
    // Looser than the pattern for generated identifiers: these fixed ones need only the grouping
    // and lower-case hex, not a particular version.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    for (const std::string& id : {ConfigFile::PhotonAppId, ConfigFile::ChatAppId, ConfigFile::HalvoriProjectId})
        EXPECT_TRUE(std::regex_match(id, guid)) << id;
    EXPECT_TRUE(std::regex_match(ConfigFile::FacebookAppId, std::regex("[0-9]{15}")));
    EXPECT_TRUE(ConfigFile::GooglePlayUrl.ends_with("com.tavrosk.brimhalt"));
}

TEST_F(ConfigFileTest, NameTokenAndEmailLiveInMemoryOnly) {
    ConfigFile::SetUserName("Driver");
    ConfigFile::SetUserToken("one-time-token-123");
    ConfigFile::SetUserEmail("d@example.com");
    EXPECT_EQ(ConfigFile::UserName(), "Driver");
    EXPECT_EQ(ConfigFile::UserToken(), "one-time-token-123");
    EXPECT_EQ(ConfigFile::UserEmail(), "d@example.com");
    // Forces the preferences out to disk, so the file read next reflects what would persist after
    // the setters ran.
    engine::PlayerPrefs::Save();
    std::ifstream prefs(engine::PlayerPrefs::FilePath());
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_EQ(text.str().find("one-time-token-123"), std::string::npos);
    // The token must not show up in log messages either.
    EXPECT_FALSE(log.Contains("one-time-token-123"));
    // The values are static and the fixture does not reset them, so the test clears them itself to
    // keep them from reaching later tests.
    ConfigFile::SetUserToken("");
    ConfigFile::SetUserName("");
    ConfigFile::SetUserEmail("");
    EXPECT_EQ(ConfigFile::UserToken(), "");
}

TEST_F(ConfigFileTest, PrivateMessagesLiveInTheDataFolder) {
    // The trailing slash is part of the result, so a file name can be appended to it directly.
    EXPECT_EQ(ConfigFile::PrivateMessagesSavePath(), engine::Application::persistentDataPath() + "/");
}

} // namespace
