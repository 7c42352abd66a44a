#pragma once
// The device's preference store: text keys to an int, a float or a text, kept in one file
// ("prefs.json") in the persistent data folder. Loaded on first access, written by Save.
// A value keeps the type it was written with: reading it as another type gives the default.
// Safe from any thread.
#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store when it changed since the last good write; false when writing failed.
    static bool Save();

    static std::string FilePath();          // the file in the current data folder
    static constexpr const char* kFileName = "prefs.json";

    // Drops the in-memory store without saving; the next access loads the file again.
    static void ResetForTests();

    // Changes with every write, delete, load and reset: what was read from the store still
    // holds while it stays the same.
    static std::uint64_t Revision();
};

} // namespace engine
