/*
 * Loads a template object, keeps its Config component in a static and copies that component's
 * entries into the preferences through PlayerPrefsWrapper. Each pass picks a list by profile name,
 * drops entries by type and change rule, and hands the rest to Write, which turns the entry's text
 * into the typed value to store. Until OnCreate has found a Config, the one-argument DoConfig
 * returns without doing anything.
 */
#include "core/ConfigManager.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "ui/UILabelDynamic.h"

std::string ConfigManager::configFileName = "configFile";
engine::Ref<Config> ConfigManager::config;

void ConfigManager::OnCreate() {
    engine::GameObject* asset = engine::Resources::LoadTemplate(configFileName);
    config = asset ? asset->GetComponent<Config>() : nullptr;
    if (!config) {
        Debug::LogError("unable to find config file " + configFileName, this);
        return;
    }
    DoConfig("Common");
    DoConfig(PlayerPrefsWrapper::GetCurrentProfile());
    DoConfig("");
    // Comes after all three passes, so the labels are refreshed once the last list is written.
    UILabelDynamic::Refresh();
}

void ConfigManager::DoConfig(const std::string& profile) {
    if (!config) return;
    if (profile.empty()) DoConfig(profile, config->playerPrefList);
    else if (profile == "Common") DoConfig(profile, config->commonList);
    else DoConfig(profile, config->configList);
}

void ConfigManager::DoConfig(const std::string& profile, const std::vector<Config::ConfigValue>& list) {
    for (const auto& value : list) {
        // Lets types 1 to 4 through; Unknow (0) and SerializableObject (5) are skipped.
        if (value.type < DataChunk::StringType || value.type > DataChunk::TextureType) continue;
        bool write = false;
        if (value.change == Config::AlwayesOverride) write = true;
        else if (value.change == Config::IfNotFound) write = !PlayerPrefsWrapper::HasKeyInProfile(profile, value.key);
        if (write) Write(profile, value);
    }
}

void ConfigManager::Write(const std::string& profile, const Config::ConfigValue& value) {
    switch (value.type) {
        case DataChunk::StringType:
            // An empty text writes nothing, even under AlwayesOverride, so a value already stored
            // stays.
            if (!value.value.empty()) PlayerPrefsWrapper::SetStringToProfile(profile, value.key, value.value);
            break;
        case DataChunk::IntType: {
            int parsed = 0;
            // Text that does not parse is dropped silently and the key is left as it was.
            if (engine::NumberText::TryParse(value.value, parsed))
                PlayerPrefsWrapper::SetIntToProfile(profile, value.key, parsed);
            break;
        }
        case DataChunk::FloatType: {
            float parsed = 0.0f;
            if (engine::NumberText::TryParse(value.value, parsed))
                PlayerPrefsWrapper::SetFloatToProfile(profile, value.key, parsed);
            break;
        }
        case DataChunk::TextureType:
            if (auto picture = engine::Resources::Load<engine::Texture2D>(value.value))
                PlayerPrefsWrapper::SetIconToProfile(profile, value.key, picture);
            break;
        default:
            break;
    }
}
