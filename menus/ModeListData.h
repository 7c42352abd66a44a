#pragma once
// The mode catalogue ("modesList") and the difficulty catalogue ("difficultiesList"): looked up
// by name on every call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"

struct ModeData {
    std::string name;           // the key GameManager::SetMode takes
    std::string readableName;
    std::string icon;
};

class ModeListData : public engine::Asset {
public:
    std::vector<ModeData> modes;

    static constexpr const char* filename = "modesList";
    static std::shared_ptr<ModeListData> Get();
    static std::shared_ptr<ModeListData> FromJson(const nlohmann::json& j);
    static std::optional<ModeData> GetDataOf(const std::string& mode);
    static std::optional<ModeData> GetDataAt(int index);
    std::string getModeReadableName(const std::string& mode) const;
};

struct DifficultyData {
    std::string name;           // "Easy", "Medium" or "Hard"
    std::string readableName;
    std::string icon;
    std::string multiplayerIcon;
};

class DifficultyListData : public engine::Asset {
public:
    std::vector<DifficultyData> difficulties;

    static constexpr const char* filename = "difficultiesList";
    static std::shared_ptr<DifficultyListData> Get();
    static std::shared_ptr<DifficultyListData> FromJson(const nlohmann::json& j);
    static std::optional<DifficultyData> GetDataOf(const std::string& difficulty);
    static std::optional<DifficultyData> GetDataAt(int index);
    std::string getModeReadableName(const std::string& difficulty) const;
};
