/*
 * Runs the config manager against a template built in code and reads the stored preferences back.
 * SetUp resets the static stores and registers a template with three lists, which end up in the
 * Common profile, in the current profile and under bare device keys. The defaults are written
 * while the component is being created, so a test seeds or selects preferences first, calls
 * Create() and then checks.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/Config.h"
#include "core/ConfigManager.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "support/EngineFixture.h"
#include "ui/Translations.h"
#include "ui/UILabelDynamic.h"

namespace config_tests {

using W = PlayerPrefsWrapper;
using V = Config::ConfigValue;

// The fixture has the same name as the class under test. Inside this namespace the bare name means
// the fixture, so the real class has to be written ::ConfigManager.
class ConfigManager : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        W::ResetForTests();
        Translations::ResetForTests();
        ::ConfigManager::config = nullptr;
        auto font = engine::UIFont::BuiltIn();
        engine::Resources::RegisterAsset("theme1/HD/test", [font] { return font; });
        auto avatar = std::make_shared<engine::Texture2D>(4, 4);
        engine::Resources::RegisterAsset("pictures/avatar", [avatar] { return avatar; });
        // The profile list mixes entries that must be stored with entries that must be skipped.
        // Coins overrides, while playerName and Sound only fill a gap, and later tests rely on
        // that difference.
        Use({V{"volume", DataChunk::FloatType, "0.5", Config::IfNotFound}},
            {V{"Coins", DataChunk::IntType, "500", Config::AlwayesOverride},
             V{"Gems", DataChunk::IntType, "ten", Config::IfNotFound},
             V{"playerName", DataChunk::StringType, "Driver", Config::IfNotFound},
             V{"emptyText", DataChunk::StringType, "", Config::AlwayesOverride},
             V{"Avatar", DataChunk::TextureType, "pictures/avatar", Config::IfNotFound},
             V{"NoPicture", DataChunk::TextureType, "pictures/none", Config::IfNotFound},
             V{"Chunk", DataChunk::SerializableObject, "x", Config::AlwayesOverride},
             V{"Odd", DataChunk::StringType, "x", static_cast<Config::ChangeType>(7)}},
            {V{"Sound", DataChunk::StringType, "true", Config::IfNotFound}});
    }
    void TearDown() override {
        // A null template withdraws the registration, the same step that the missing-asset test
        // uses to make the lookup fail.
        engine::Resources::RegisterTemplate("configFile", nullptr);
        ::ConfigManager::config = nullptr;
        Translations::ResetForTests();
        W::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        EngineFixture::TearDown();
    }
    static void Use(std::vector<V> common, std::vector<V> profile, std::vector<V> device) {
        // The lists are captured by value because the parameters are gone by the time the template
        // is built. Each build copies them again into a new Config, so the factory can run more
        // than once.
        engine::Resources::RegisterTemplate("configFile", [=] {
            auto* go = engine::GameObject::Create("configFile");
            auto* c = go->AddComponent<Config>();
            c->commonList = common;
            c->configList = profile;
            c->playerPrefList = device;
            return go;
        });
        engine::Resources::ResetLoaded();
    }
    // Most tests check right after this call without running a frame, so all writing has to be
    // finished when AddComponent returns.
    static void Create() { engine::GameObject::Create("Manager")->AddComponent<::ConfigManager>(); }

    DebugLogCapture log;
};

TEST_F(ConfigManager, WritesEachListToItsProfile) {
    Create();
    EXPECT_FLOAT_EQ(W::GetFloatFromProfile("Common", "volume"), 0.5f);
    // Reads without a profile name go to the current profile, which is Profile1 here, as the
    // lookups by profile name below confirm.
    EXPECT_EQ(W::GetInt("Coins"), 500);
    EXPECT_EQ(W::GetString("playerName"), "Driver");
    EXPECT_TRUE(W::HasKeyInProfile("Profile1", "Avatar"));
    EXPECT_EQ(W::GetIcon("Avatar")->width(), 4);
    struct Skipped {
        const char* profile;
        const char* key;
    } skipped[] = {
        {"Profile1", "Gems"},        // not a whole number
        {"Profile1", "emptyText"},   // no text
        {"Profile1", "NoPicture"},   // no such picture
        {"Profile1", "Chunk"},       // not a preference type
        {"Profile1", "Odd"},         // no known change rule
        {"Common", "Coins"},
    };
    // A skipped entry must leave no key at all, not a key holding a default. Coins is in the table
    // to show that a profile entry does not leak into Common.
    for (const auto& s : skipped) EXPECT_FALSE(W::HasKeyInProfile(s.profile, s.key)) << s.key;
    // Unusable entries are passed over without an error being logged.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ConfigManager, DeviceDefaultsSitUnderTheBareKey) {
    Create();
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("Sound"), "true");
    // The plain read above finds Sound without a profile prefix. Searching the three index strings
    // shows that it was not listed there either.
    for (const char* index : {"_AllKeys", "Profile1_AllKeys", "Common_AllKeys"})
        EXPECT_EQ(EncryptedPlayerPrefs::GetString(index).find("Sound"), std::string::npos) << index;
}

TEST_F(ConfigManager, IfNotFoundKeepsAnExistingKeyEvenAFailingOne) {
    W::SetString("playerName", "Mine");
    // Written through the raw store, past the encrypted one, so the key exists although an
    // encrypted read cannot use it.
    engine::PlayerPrefs::SetString("Sound", "tampered");   // no check: reads as absent
    Create();
    EXPECT_EQ(W::GetString("playerName"), "Mine");
    // The raw text is unchanged, so what counts for IfNotFound is that the key is present, not
    // that its value can be read.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Sound"), "tampered");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("Sound", "absent"), "absent");
}

// Two managers are created on purpose. The first turns 7 into 500 and the second turns 9 into 500,
// so overriding is not limited to the first run.
TEST_F(ConfigManager, AlwaysOverrideWinsAtEveryCreation) {
    W::SetInt("Coins", 7);
    Create();
    EXPECT_EQ(W::GetInt("Coins"), 500);
    W::SetInt("Coins", 9);
    Create();
    EXPECT_EQ(W::GetInt("Coins"), 500);
}

TEST_F(ConfigManager, CurrentProfileGetsTheProfileList) {
    // The profile has to be selected before Create(), because the list goes to the profile that is
    // current at that moment.
    W::SelectProfile("Profile2");
    Create();
    EXPECT_EQ(W::GetIntFromProfile("Profile2", "Coins"), 500);
    EXPECT_FALSE(W::HasKeyInProfile("Profile1", "Coins"));
}

TEST_F(ConfigManager, MissingAssetIsLoggedAndWritesNothing) {
    engine::Resources::RegisterTemplate("configFile", nullptr);
    engine::Resources::ResetLoaded();
    Create();
    EXPECT_TRUE(log.Has("unable to find config file configFile"));
    EXPECT_FALSE(W::HasKey("Coins"));
    ::ConfigManager::DoConfig("Common");   // no asset: nothing
    EXPECT_FALSE(W::HasKeyInProfile("Common", "volume"));
}

TEST_F(ConfigManager, LabelsShowTheDefaultsAfterwards) {
    auto* go = engine::GameObject::Create("Coins");
    // Kept inactive while type, key and fonts are filled in, so that activation finds a complete
    // label.
    go->SetActive(false);
    auto* label = go->AddComponent<UILabelDynamic>();
    label->type = UILabelDynamic::Type::PlayerPrefInt;
    label->textKey = "Coins";
    label->fonts = {{LanguageCode::EN, "test"}};
    go->SetActive(true);
    EXPECT_EQ(label->Label()->text(), "");
    Create();
    // No frame has run since the label was empty, so creating the manager also has to refresh
    // labels that are already active.
    EXPECT_EQ(label->Label()->text(), "500");
}

// Coins is 500 in the fixture's template, yet a Config that was simply constructed answers 0:
// these reads do not look at the template or the stored preferences.
TEST_F(ConfigManager, ConfigReadsGiveDefaults) {
    Config c;
    EXPECT_EQ(c.GetInt("Coins"), 0);
    EXPECT_EQ(c.GetFloat("x"), 0.0f);
    EXPECT_EQ(c.GetString("x"), "");
}

// Goes through the real content registration and first scene instead of Create(), so it also
// covers that the scene brings a manager along.
TEST_F(ConfigManager, TheFirstSceneAppliesTheShippedDefaults) {
    content::RegisterAll();
    engine::SceneManager::LoadScene(content::FirstScene());
    RunFrames(2);
    EXPECT_NE(engine::FindObjectOfType<::ConfigManager>(), nullptr);
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("Sound"), "true");
    EXPECT_EQ(W::GetInt("Coins"), 500);
    EXPECT_FALSE(log.Contains("unable to find config file"));
}

} // namespace config_tests
