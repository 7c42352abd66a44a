#pragma once
// Per-player preferences: typed values per profile in the checked store, stored under
// profile name + key, with a per-profile key index ("<profile>_AllKeys") and a text dump
// of a whole profile that can be read back (replace or merge). While locked, writes to
// the current profile are also recorded in a buffer that is merged into the profile
// current at unlock. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Value.h"

class DataChunk;
namespace engine {
class Texture2D;
}

class PlayerPrefsWrapper {
public:
    enum DataType { Unknow = 0, StringType = 1, IntType = 2, FloatType = 3, TextureType = 4 };

    struct KeyType {
        std::string key;
        int type = Unknow;
        std::string ToString() const;
    };

    static constexpr const char* typedKeysSeperator = "-key-";
    static constexpr const char* keyTypeSeperator = ".type.";
    static constexpr const char* keyValueSeperator = "=value=";

    // Current profile, looked up on every call.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    // Pictures in their text form: a new 1x1 picture filled from the stored text (the
    // default instead when that picture stays 1x1).
    static std::shared_ptr<engine::Texture2D> GetIcon(const std::string& key);
    static std::shared_ptr<engine::Texture2D> GetIcon(const std::string& key, std::shared_ptr<engine::Texture2D> defaultValue);
    static void SetIcon(const std::string& key, const std::shared_ptr<engine::Texture2D>& picture);
    static void SetDefaultInt(const std::string& key, int value) {}
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // Named profiles; these never use the lock buffer.
    static std::string GetStringFromProfile(const std::string& profile, const std::string& key,
                                            const std::string& defaultValue = "");
    static int GetIntFromProfile(const std::string& profile, const std::string& key, int defaultValue = 0);
    static float GetFloatFromProfile(const std::string& profile, const std::string& key, float defaultValue = 0.0f);
    static void SetStringToProfile(const std::string& profile, const std::string& key, const std::string& value);
    static void SetIntToProfile(const std::string& profile, const std::string& key, int value);
    static void SetFloatToProfile(const std::string& profile, const std::string& key, float value);
    static void SetIconToProfile(const std::string& profile, const std::string& key,
                                 const std::shared_ptr<engine::Texture2D>& picture);
    static bool HasKeyInProfile(const std::string& profile, const std::string& key);
    static void DeleteKeyFromProfile(const std::string& profile, const std::string& key);

    // Profiles.
    static std::string GetCurrentProfile();
    static void SelectProfile(const std::string& profile);
    static int GetCurrentProfileIndex();
    static int GetProfileIndex(const std::string& profile);
    static std::string GetProfile(int index);
    static void Save();
    static void DeleteAll(const std::string& profile);
    static void DeleteAll();

    // Text form of a profile.
    static std::string Dump(const std::string& profile);
    static std::string Dump(int profileIndex);
    static bool Validate(const std::string& profile, const std::string& data);
    static bool Validate(int profileIndex, const std::string& data);
    // Replaces the profile by the dump; a dump with a broken piece changes nothing.
    static void Set(const std::string& profile, const std::string& data);
    static void Set(int profileIndex, const std::string& data);
    // Writes the dump's values into the profile (also the chunk form ending in "-key-");
    // a dump with a broken piece changes nothing.
    static void Merge(const std::string& profile, const std::string& data);
    static const std::string& LastError();
    static bool Lock();
    static void SetLock(bool locked);
    static DataChunk& LockBuffer();

    // Internal steps, also callable.
    static bool SetValue(const std::string& profile, const std::string& key, int type, const std::string& valueText);
    static std::variant<int, float, std::string> GetValue(const std::string& profile, const std::string& key, int type);
    static int getType(const engine::Value& value);
    static int getTypeIndex(const engine::Value& value) { return getType(value); }
    static void AddKey(const std::string& key, int type, const std::string& profile);
    static void fillAllKeysFromPref(const std::string& profile);
    static void fillPrefFromAllKeys(const std::string& profile);
    static void deleteKey(const std::string& key, const std::string& profile);

    // The loaded index of a profile, or none (unknown, or not loaded yet).
    static const std::vector<KeyType>* Index(const std::string& profile);
    static bool IsKnown(const std::string& profile);
    static std::string TypeName(int type);
    // Forgets every index, the lock state, the buffer and the last error.
    static void ResetForTests();
};
