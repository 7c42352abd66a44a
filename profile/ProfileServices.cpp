/*
 * Defines the hooks and binds them to the real preferences, configuration and economy table. The
 * binding runs during static initialisation, and ResetToDefaults can be called again to drop
 * replacements.
 */
#include "profile/ProfileServices.h"

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "rankings/EconomyManager.h"

std::function<std::string()> ProfileServices::UserId;
std::function<int(const std::string&, int)> ProfileServices::GetProfileInt;
std::function<void(const std::string&, int)> ProfileServices::SetProfileInt;
std::function<std::string(const std::string&, const std::string&)> ProfileServices::GetProfileString;
std::function<std::optional<ProfileEconomyEntry>(const std::string&)> ProfileServices::GetEconomyData;

namespace {
std::string DefaultUserId() { return ConfigFile::UserId(); }
} // namespace

bool ProfileServices::UsesDefaultUserId() {
    // Works because the default is stored as a plain function pointer; a lambda or other callable
    // has a different target type and gives null.
    const auto* fn = UserId.target<std::string (*)()>();
    return fn && *fn == &DefaultUserId;
}

void ProfileServices::ResetToDefaults() {
    UserId = &DefaultUserId;
    GetProfileInt = [](const std::string& key, int fallback) { return PlayerPrefsWrapper::GetInt(key, fallback); };
    SetProfileInt = [](const std::string& key, int value) { PlayerPrefsWrapper::SetInt(key, value); };
    GetProfileString = [](const std::string& key, const std::string& fallback) {
        return PlayerPrefsWrapper::GetString(key, fallback);
    };
    GetEconomyData = [](const std::string& key) -> std::optional<ProfileEconomyEntry> {
        auto data = EconomyManager::Instance().GetDataForKey(key);
        // A missing entry and the "nil" entry both become nullopt, so callers need one test.
        if (!data || data->key == "nil") return std::nullopt;
        return ProfileEconomyEntry{data->key, data->star, data->money, data->xp};
    };
}

namespace {
// Must stay below the hook definitions: objects in one file are initialised in order, so the hooks
// are constructed before they are filled.
const bool servicesReady = (ProfileServices::ResetToDefaults(), true);
}
