/*
 * Sets up label transforms and the default configuration at startup. The defaults are registered
 * as a template under the name ConfigManager declares, and a scene-load handler creates the
 * manager object when the first scene arrives. Registration therefore has to run before that scene
 * loads.
 */
#include "content/LocalizedContent.h"

#include <string>

#include "content/Content.h"
#include "core/Config.h"
#include "core/ConfigManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "ui/LabelTransforms.h"

namespace content {
namespace {

const std::string kTheme = "theme1/HD/";

// Values are passed as text whatever their type, so a float is written "0.7". Entries that name no
// change type get IfNotFound.
Config::ConfigValue Value(const std::string& key, DataChunk::DataType type, const std::string& value,
                          Config::ChangeType change = Config::IfNotFound) {
    return {key, type, value, change};
}

void RegisterConfigFile() {
    // The object and its three lists are built inside the callback, not during registration.
    engine::Resources::RegisterTemplate(ConfigManager::configFileName, [] {
        auto* go = engine::GameObject::Create(ConfigManager::configFileName);
        auto* config = go->AddComponent<Config>();
        config->commonList = {
            Value("soundVolume", DataChunk::FloatType, "1"),
            Value("musicVolume", DataChunk::FloatType, "0.7"),
        };
        config->configList = {
            Value("playerName", DataChunk::StringType, "Driver"),
            Value("Coins", DataChunk::IntType, "500"),
            Value("Gems", DataChunk::IntType, "10"),
            Value("Fuel", DataChunk::IntType, "5"),
            Value("Avatar", DataChunk::TextureType, kTheme + "Placeholder"),
        };
        config->playerPrefList = {
            Value("Sound", DataChunk::StringType, "true"),
            Value("Music", DataChunk::StringType, "true"),
            Value("Vibration", DataChunk::StringType, "true"),
        };
        return go;
    });
}

// The manager runs once in the first scene the game loads.
void PlaceConfigManager() {
    // Static, so the subscription token outlives this function and is still held when scenes load
    // later.
    static engine::EventToken token;
    token = engine::SceneManager::sceneLoaded.Subscribe([](engine::Scene scene, engine::LoadSceneMode) {
        // The handler hears about other scenes too, and ignores those whose name differs from
        // FirstScene().
        if (scene.name() != FirstScene()) return;
        engine::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    });
}

} // namespace

void RegisterLocalizedContent() {
    InstallLabelTransforms();
    RegisterConfigFile();
    PlaceConfigManager();
}

} // namespace content
