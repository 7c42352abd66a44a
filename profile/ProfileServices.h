#pragma once
// Services of other subsystems that the profile reads, reached through hooks so that the
// profile can be built and tested before (and without) them. Set once at start-up, on the
// main thread; tests replace them.
#include <functional>
#include <optional>
#include <string>

struct ProfileEconomyEntry {
    std::string key;
    int star = 0;
    int money = 0;
    int xp = 0;
};

struct ProfileServices {
    // ConfigFile::UserId by default: the player's id, read at every profile file read or write.
    static std::function<std::string()> UserId;
    // Integer preference of the current preference profile (PlayerPrefsWrapper by default).
    static std::function<int(const std::string& key, int fallback)> GetProfileInt;
    static std::function<void(const std::string& key, int value)> SetProfileInt;
    static std::function<std::string(const std::string& key, const std::string& fallback)> GetProfileString;
    // EconomyManager::GetDataForKey by default: the entry, or none when the table has no such key ("nil").
    static std::function<std::optional<ProfileEconomyEntry>(const std::string& key)> GetEconomyData;

    static void ResetToDefaults();
    // Whether UserId is still ConfigFile::UserId (the default), not a replacement.
    static bool UsesDefaultUserId();
};
