/*
 * Loads the build's identity once and keeps it in a shared instance. Instance accepts either a
 * ready GameConfig asset or a text asset, which FromJson parses.
 */
#include "core/GameConfig.h"

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "engine/Resources.h"

std::shared_ptr<GameConfig> GameConfig::instance;

GameConfig& GameConfig::Instance() {
    if (instance) return *instance;
    std::shared_ptr<engine::Asset> asset = engine::Resources::LoadAsset(AssetName);
    if (auto config = std::dynamic_pointer_cast<GameConfig>(asset)) {
        instance = config;
    } else if (auto file = std::dynamic_pointer_cast<engine::TextAsset>(asset)) {
        instance = FromJson(file->text());
        if (!instance) Debug::LogError("GameConfig : the settings file is malformed");
    }
    // Also covers a malformed file, so instance is set after the first call and loading is not
    // tried again until Reset.
    if (!instance) instance = std::make_shared<GameConfig>();
    return *instance;
}

std::shared_ptr<GameConfig> GameConfig::FromJson(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    auto config = std::make_shared<GameConfig>();
    // A missing key or a value of another type leaves the field at its default instead of failing
    // the whole file.
    auto text_of = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    text_of("mBundleVersion", config->mBundleVersion);
    text_of("mBundleIdentifier", config->mBundleIdentifier);
    text_of("mIOSBundleIdentifier", config->mIOSBundleIdentifier);
    if (auto it = j.find("mAndroidBundleVersionCode"); it != j.end() && it->is_number_integer()) {
        const auto code = it->get<long long>();
        // Checked as long long before narrowing: 2147483648 would not fit an int, so the code
        // stays 0.
        if (code >= 0 && code <= 2147483647LL) config->mAndroidBundleVersionCode = static_cast<int>(code);
    }
    config->SetName(AssetName);
    return config;
}
