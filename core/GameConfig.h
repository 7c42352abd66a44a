#pragma once
// The identity of the running build, read from the settings asset "GameConfig".
#include <memory>
#include <string>

#include "engine/Asset.h"

class GameConfig : public engine::Asset {
public:
    std::string mBundleVersion;
    std::string mBundleIdentifier;
    std::string mIOSBundleIdentifier;
    int mAndroidBundleVersionCode = 0;

    static inline const std::string AssetName = "GameConfig";
    static std::shared_ptr<GameConfig> instance;

    // Loaded on first read: a registered GameConfig asset, or the settings file of that name
    // in the resources; an empty object (texts "", code 0) when there is neither.
    static GameConfig& Instance();

    static std::string bundleVersion() { return Instance().mBundleVersion; }
    static std::string bundleIdentifier() { return Instance().mBundleIdentifier; }
    static std::string iosBundleIdentifier() { return Instance().mIOSBundleIdentifier; }
    static int androidBundleVersionCode() { return Instance().mAndroidBundleVersionCode; }

    // The settings-file form: a JSON object with the field names; null when malformed.
    static std::shared_ptr<GameConfig> FromJson(const std::string& text);
    // Forgets the loaded asset; the next read loads it again.
    static void Reset() { instance.reset(); }
};
