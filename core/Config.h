#pragma once
// The shipped defaults of preferences, on the object template "configFile": values for the
// profile "Common", for the current profile and for device-wide keys.
#include <string>
#include <vector>

#include "core/DataChunk.h"
#include "engine/Behaviour.h"

class Config : public engine::Behaviour {
public:
    enum ChangeType : int { IfNotFound = 0, AlwayesOverride = 1 };
    struct ConfigValue {
        std::string key;
        DataChunk::DataType type = DataChunk::StringType;
        std::string value;   // TextureType: the name of a picture resource
        ChangeType change = IfNotFound;
    };

    std::vector<ConfigValue> commonList;
    std::vector<ConfigValue> configList;
    std::vector<ConfigValue> playerPrefList;   // stored under the bare key
    DataChunk data{"Config", DataChunk::SaveType::SaveMemory};   // not read by the defaults

    int GetInt(const std::string& key) const { return 0; }
    float GetFloat(const std::string& key) const { return 0.0f; }
    std::string GetString(const std::string& key) const { return ""; }
};
