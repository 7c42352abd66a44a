#pragma once
// Reads and writes a wheel's mapping file: one SaveData object in the binary object
// serialisation format (header, library, class with member names and types, 19 Int32
// values, end). The reader accepts exactly that shape; anything else is a failed load.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "car/wheel_device/SaveData.h"

class SaveLoad {
public:
    static std::string currentFilePath;
    static constexpr const char* kLibraryName = "Brimhalt, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // False (logged) when the file cannot be written.
    static bool Save(const std::string& filePath, const SaveData& data);
    static bool Save(const SaveData& data) { return Save(currentFilePath, data); }
    // A record with error set and an empty map on any failure.
    static SaveData Load(const std::string& filePath);
    static SaveData Load() { return Load(currentFilePath); }

    static std::vector<std::uint8_t> Serialize(const SaveData& data);
    static SaveData Deserialize(const std::uint8_t* bytes, std::size_t size);
};
