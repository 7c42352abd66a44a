/*
 * Checks how a user id is found. An id set through SetUserId comes first, then the hashed secure
 * id, then the hashed MAC address, and a generated GUID when those give nothing. The fixture feeds
 * the device values through ScriptedDevice and fixes the preference keys, and Restart replays a
 * new run on the same device. The remaining tests cover the bundle suffix, the proper-id flag and
 * the social id.
 */
#include <fstream>
#include <regex>
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

// The fields are read at the moment of the call, so a test can change them at any point. An empty
// secure id means that the device offers none.
struct ScriptedDevice : IDeviceIdSource {
    std::string secure;
    std::string macPath;
    std::string SecureId() override { return secure; }
    std::string MacAddressFilePath() override { return macPath; }
};

const std::array<std::string, EncryptedPlayerPrefs::kKeyCount> kKeys = {"k0", "k1", "k2", "k3", "k4", "k5"};

class IdentityTest : public EngineFixture {
protected:
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("identity-test", kKeys);
        ConfigFile::SetDeviceIdSource(device);
    }
    // The sources are static in ConfigFile, so they are cleared here to keep this device and any
    // social source out of later tests.
    void TearDown() override {
        ConfigFile::SetDeviceIdSource(nullptr);
        ConfigFile::SetSocialIdSource(nullptr);
        EncryptedPlayerPrefs::ResetForTests();
        GameConfig::Reset();
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
    std::string MacFile(const std::string& content) {
        const std::string path = data->File("wlan0_address");
        // Binary mode keeps the line ends exactly as the test gives them.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A new run on the same device: the preference store is read back from its file.
    void Restart() {
        // Saving has to come before the reset, which drops the values in memory. The same keys are
        // set again afterwards, since the stored checks would fail with others and read as
        // defaults.
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("identity-test", kKeys);
    }
    static bool IsMd5(const std::string& s) { return std::regex_match(s, std::regex("[0-9a-f]{32}")); }
};

TEST_F(IdentityTest, AReadableSecureIdIsHashedAndNothingIsStored) {
    device->secure = "9774d56d682e549c";
    // A MAC address is offered as well, so the result shows that the secure id takes precedence.
    device->macPath = MacFile("aa:bb:cc:dd:ee:ff\n");
    EXPECT_EQ(ConfigFile::deviceUniqueIdentifier(), ConfigFile::getMd5Hash("9774d56d682e549c"));
    EXPECT_EQ(ConfigFile::UserId(), ConfigFile::getMd5Hash("9774d56d682e549c"));
    // An id derived from the device can be worked out again at the next start, so neither a
    // profile nor a GUID is written.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConfigFile::kCurrentProfileKey));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConfigFile::kDeviceGuidKey));

    ConfigFile::SetUserId("server-id-42");
    EXPECT_EQ(ConfigFile::UserId(), "server-id-42");
    Restart();
    EXPECT_EQ(ConfigFile::UserId(), "server-id-42");
}

TEST_F(IdentityTest, WithoutASecureIdTheMacAddressIsHashedWithoutColons) {
    // The first line alone is used, and without its colons it becomes aabbccddeeff.
    device->macPath = MacFile("aa:bb:cc:dd:ee:ff\nsecond line\n");
    EXPECT_EQ(ConfigFile::deviceUniqueIdentifier(), ConfigFile::getMd5Hash("aabbccddeeff"));
    EXPECT_EQ(ConfigFile::UserId(), ConfigFile::getMd5Hash("aabbccddeeff"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConfigFile::kCurrentProfileKey));
}

TEST_F(IdentityTest, AnEmptyMacFileLeadsToAStoredGuid) {
    // Each content leaves nothing once the first line is taken and its colons are removed. The
    // device identifier is then empty, and UserId makes a GUID and stores it as the profile.
    for (const char* content : {"", "\n", ":::\n"}) {
        // Without this, the GUID stored in the round before would be returned again and nothing
        // new would be generated.
        engine::PlayerPrefs::DeleteAll();
        device->macPath = MacFile(content);
        EXPECT_EQ(ConfigFile::deviceUniqueIdentifier(), "") << content;
        const std::string id = ConfigFile::UserId();
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
        EXPECT_EQ(engine::PlayerPrefs::GetString(ConfigFile::kCurrentProfileKey), id);
        EXPECT_EQ(ConfigFile::UserId(), id);
    }
}

TEST_F(IdentityTest, NeitherSecureIdNorMacGivesTheDevicesOwnStableIdentifier) {
    // A missing file is handled differently from an empty one: the device identifier itself is now
    // filled, with the hash of a stored GUID.
    device->macPath = data->File("no_such_file");
    const std::string zeros = ConfigFile::getMd5Hash("00000000000000000000000000000000");
    const std::string id = ConfigFile::UserId();
    EXPECT_TRUE(IsMd5(id)) << id;
    // A hash of a fixed text would be the same on different devices, so it must not serve as the
    // id.
    EXPECT_NE(id, zeros);
    EXPECT_EQ(ConfigFile::deviceUniqueIdentifier(), id);
    EXPECT_EQ(ConfigFile::UserId(), id);
    // Returned, not stored as the profile; the GUID behind it is kept device-wide.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConfigFile::kCurrentProfileKey));
    const std::string guid = EncryptedPlayerPrefs::GetString(ConfigFile::kDeviceGuidKey);
    EXPECT_EQ(ConfigFile::getMd5Hash(guid), id);

    Restart();
    EXPECT_EQ(ConfigFile::UserId(), id);

    // Another such device gets another identifier.
    engine::PlayerPrefs::DeleteAll();
    const std::string other = ConfigFile::UserId();
    EXPECT_TRUE(IsMd5(other));
    EXPECT_NE(other, id);
    EXPECT_NE(other, zeros);

    // An empty path behaves like a missing file and leads back to the same stored GUID.
    device->macPath = "";
    EXPECT_EQ(ConfigFile::UserId(), other);
}

TEST_F(IdentityTest, TheIdWithBundleAlwaysCarriesThisGamesSuffix) {
    ConfigFile::SetUserId("abc");
    // The bundle in the settings changes from round to round, and the suffix must stay the same
    // even when it is empty.
    for (const char* bundle : {"com.tavrosk.brimhalt", "com.tavrosk.helvane", "com.velkari.ostrimar", ""}) {
        GameConfig::instance = std::make_shared<GameConfig>();
        GameConfig::instance->mBundleIdentifier = bundle;
        EXPECT_EQ(ConfigFile::UserIDWithBundle(), "abc_#$_com.tavrosk.brimhalt") << bundle;
    }
}

TEST_F(IdentityTest, DigestOfNothing) {
    // The two functions differ for empty text: getMd5Hash returns it unhashed, so a missing id
    // does not turn into a digest that looks like a real one.
    EXPECT_EQ(ConfigFile::getMd5Hash(""), "");
    EXPECT_EQ(EncryptedPlayerPrefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ConfigFile::getMd5Hash("x"), EncryptedPlayerPrefs::Md5("x"));
}

TEST_F(IdentityTest, TheProperIdFlag) {
    EXPECT_FALSE(ConfigFile::HasProperId());
    ConfigFile::SetHasProperId(true);
    EXPECT_TRUE(ConfigFile::HasProperId());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConfigFile::kHasProperIdKey), 1);
    ConfigFile::SetHasProperId(false);
    EXPECT_FALSE(ConfigFile::HasProperId());
    // Written around the checked store: reads as false.
    engine::PlayerPrefs::SetInt(ConfigFile::kHasProperIdKey, 1);
    // The raw 1 does not fit the check left by the last checked write, so the flag falls back to
    // false.
    EXPECT_FALSE(ConfigFile::HasProperId());
}

TEST_F(IdentityTest, SocialIdIsEmptyWithoutASignedInPlayerAndOnPlatformFailure) {
    EXPECT_EQ(ConfigFile::SocialID(), "");
    ConfigFile::SetSocialIdSource([] { return std::string("g123"); });
    EXPECT_EQ(ConfigFile::SocialID(), "g123");
    // SocialID has to catch what the source throws, log it as one exception and return an empty
    // id, so callers never see the failure as an exception.
    ConfigFile::SetSocialIdSource([]() -> std::string { throw std::runtime_error("games platform down"); });
    EXPECT_EQ(ConfigFile::SocialID(), "");
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
}

} // namespace
