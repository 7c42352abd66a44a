/*
 * Declares the records and lists of three JSON catalogues, plus scene components, two of which
 * hold car data. Each list type pairs static lookups, which fetch the catalogue themselves, with a
 * const lookup called on a list already in hand.
 */
#pragma once
// Catalogues kept with their formats that no menu reads: game logics, computer cars, cars,
// and three scene components.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

// FromJson fills the fields by position, and all are strings, so reordering them here would still
// compile and swap their contents.
struct GameLogicTypeData {
    std::string name, readableName, icon;
};

class GameLogicTypeListData : public engine::Asset {
public:
    std::vector<GameLogicTypeData> logics;
    static std::shared_ptr<GameLogicTypeListData> Get();
    static std::shared_ptr<GameLogicTypeListData> FromJson(const nlohmann::json& j);
    // Ignores case and gives none when the list cannot be loaded or has no such name.
    static std::optional<GameLogicTypeData> GetDataOf(const std::string& name);
    static std::optional<GameLogicTypeData> GetDataAt(int index);
    std::string getModeReadableName(const std::string& name) const;
};

struct AICarData {
    std::string name, model;
};

class AICarListData : public engine::Asset {
public:
    std::vector<AICarData> cars;
    static std::shared_ptr<AICarListData> Get();
    static std::shared_ptr<AICarListData> FromJson(const nlohmann::json& j);
    // Searches by model, ignoring case; getCar wants the exact case.
    static std::optional<AICarData> GetDataOf(const std::string& model);
    static std::optional<AICarData> GetDataAt(int index);
    std::optional<AICarData> getCar(const std::string& model) const;
};

struct CarData {
    std::string ID;
};

class CarListData : public engine::Asset {
public:
    std::vector<CarData> cars;
    static std::shared_ptr<CarListData> Get();
    static std::shared_ptr<CarListData> FromJson(const nlohmann::json& j);
    static std::optional<CarData> GetDataOf(const std::string& id);
    static std::optional<CarData> GetDataAt(int index);
    // Always none: nothing depends on it.
    std::optional<CarData> getCar(const std::string& name) const;
};

class CarList : public engine::Behaviour {
public:
    std::vector<CarData> cars;
};

struct CarConfiguration {
    std::string id;
    int maxAdCount = 0;
    int currentAdCount = 0;
    std::string extraInfo;
};

class CarConfigurationManager : public engine::Behaviour {
public:
    // Set when a manager is created and cleared when that same one is destroyed; the latest
    // created wins.
    static engine::Ref<CarConfigurationManager> Instance;
    std::vector<CarConfiguration> CarConfigs;
protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

class Racetrack : public engine::Behaviour {};
