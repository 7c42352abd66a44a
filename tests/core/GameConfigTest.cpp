/*
 * Checks where the game settings come from: a registered asset, or a JSON text in the resources
 * folder, with an empty object when neither gives usable values. The static getters read one
 * shared object held in GameConfig::instance, so a change of folder or asset needs a Reset before
 * the next read.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameConfig.h"
#include "engine/Resources.h"
#include "support/EngineFixture.h"

namespace {

class GameConfigTest : public EngineFixture {
protected:
    std::string shippedFolder;
    void SetUp() override {
        EngineFixture::SetUp();
        // The resources folder is global, so it is saved here and put back in TearDown for the
        // tests that follow.
        shippedFolder = engine::Resources::folder();
        GameConfig::Reset();
    }
    void TearDown() override {
        engine::Resources::SetFolder(shippedFolder);
        GameConfig::Reset();
        EngineFixture::TearDown();
    }
    // Puts text in place as the settings file and points the resources at it. The temporary
    // ofstream closes at the end of its statement, so the file is complete before it is read.
    // Without ResetLoaded, a later round could still get the text loaded before.
    void UseFolderWith(const std::string& text) {
        std::ofstream(data->File("GameConfig.json")) << text;
        engine::Resources::SetFolder(data->path());
        engine::Resources::ResetLoaded();
    }
};

TEST_F(GameConfigTest, TheShippedSettingsNameThisGame) {
    EXPECT_EQ(GameConfig::bundleIdentifier(), "com.tavrosk.brimhalt");
    EXPECT_FALSE(GameConfig::bundleVersion().empty());
    EXPECT_GT(GameConfig::androidBundleVersionCode(), 0);
    EXPECT_EQ(&GameConfig::Instance(), GameConfig::instance.get());
}

TEST_F(GameConfigTest, ARegisteredAssetWins) {
    engine::Resources::RegisterAsset(GameConfig::AssetName, [] {
        auto c = std::make_shared<GameConfig>();
        c->mBundleIdentifier = "com.tavrosk.helvane";
        c->mAndroidBundleVersionCode = 77;
        return c;
    });
    EXPECT_EQ(GameConfig::bundleIdentifier(), "com.tavrosk.helvane");
    EXPECT_EQ(GameConfig::androidBundleVersionCode(), 77);
    // Registrations stay for the run: hand the name back to the settings file in the folder.
    engine::Resources::RegisterAsset(GameConfig::AssetName, []() -> std::shared_ptr<engine::Asset> {
        std::ifstream in(engine::Resources::folder() + "/GameConfig.json", std::ios::binary);
        // A null result stands for a missing file, which the nonexistent folder in the next test
        // relies on once this loader is registered.
        if (!in) return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        return std::make_shared<engine::TextAsset>(text.str());
    });
}

TEST_F(GameConfigTest, MissingOrBrokenSettingsGiveAnEmptyObject) {
    // The four texts are an empty file, broken syntax, valid JSON that is not an object, and an
    // object whose fields have the wrong types. The last one must leave the defaults, not throw.
    for (const char* text : {"", "{broken", "[1]", R"({"mBundleIdentifier": 5, "mAndroidBundleVersionCode": "x"})"}) {
        GameConfig::Reset();
        UseFolderWith(text);
        EXPECT_EQ(GameConfig::bundleIdentifier(), "") << text;
        EXPECT_EQ(GameConfig::bundleVersion(), "") << text;
        EXPECT_EQ(GameConfig::androidBundleVersionCode(), 0) << text;
    }
    GameConfig::Reset();
    engine::Resources::SetFolder(data->path() + "/nowhere");
    engine::Resources::ResetLoaded();
    EXPECT_EQ(GameConfig::iosBundleIdentifier(), "");
}

} // namespace
