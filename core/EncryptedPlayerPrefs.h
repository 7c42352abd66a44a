#pragma once
// The device-wide preference store: every value written here carries an MD5 check of its
// type, its text, a private key and one entry of a key table; a value whose check fails
// reads as the caller's default. Values stay readable in the engine store. The key
// material ships read-only with the build (data/prefs_keys.json under the content folder);
// when it is missing every checked value reads as its default. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class EncryptedPlayerPrefs {
public:
    static constexpr std::size_t kKeyCount = 6;
    static constexpr const char* kKeysFile = "data/prefs_keys.json";
    // Digests kept; least recently used make room (hot keys stay).
    static constexpr std::size_t kDigestCacheCapacity = 4096;

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    // The value, its check, then its key index.
    static void DeleteKey(const std::string& key);
    // Empties the whole engine store.
    static void DeleteAll();
    static void Save();

    static void SaveEncryption(const std::string& key, const std::string& type, const std::string& valueText);
    static bool CheckEncryption(const std::string& key, const std::string& type, const std::string& valueText);
    // 32 lower-case hexadecimal digits of the MD5 of the text's bytes (cached).
    static std::string Md5(const std::string& text);

    // The value text of a float in checks: its thousandths rounded down, in number text.
    static std::string FloatCheckText(float value);
    // floor(u × (table size − 1)): 0 to 4, and 5 only for u exactly 1.
    static int KeyIndex(float u);

    // Tests: their own key material, a random source for u in [0, 1], and a reset that
    // reads the settings file again on next use.
    static void SetKeys(const std::string& privateKey, const std::array<std::string, kKeyCount>& keys);
    static void SetRandomSource(std::function<float()> source);
    static void ResetForTests();
    static std::size_t CachedDigestCount();
    // Changes whenever the key material may have changed (read, set or reset).
    static std::uint64_t KeysRevision();
};
