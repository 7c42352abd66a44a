/*
 * Loads three record lists by name and looks records up in them. Each list's FromJson builds it
 * from a JSON array, skipping entries that are not objects; the static GetDataOf and GetDataAt
 * fetch the list through Get and share FindLower and At. Lookups return copies, so a result does
 * not depend on the list staying loaded. At the end, a scene component publishes itself as
 * Instance.
 */
#include "menus/UnreadCatalogues.h"

#include "core/Debug.h"
#include "menus/CatalogueJson.h"

namespace {

// Compares both sides in lower case and returns the first match, so of keys differing only in case
// the earliest record wins.
template <class Record, class Key>
std::optional<Record> FindLower(const std::vector<Record>& records, const std::string& key, Key field) {
    const auto lower = catalogue::Lower(key);
    for (const auto& r : records)
        if (catalogue::Lower(r.*field) == lower) return r;
    return std::nullopt;
}

template <class Record>
std::optional<Record> At(const std::vector<Record>* records, int index, const std::string& type) {
    // The sign is tested first, so a negative index is reported as such even when there is no
    // list.
    if (index < 0) {
        Debug::LogError(type + " index less than 0");
        return std::nullopt;
    }
    // A missing list counts as out of range, as does an index equal to the size: three records
    // accept 0 to 2.
    if (!records || index >= static_cast<int>(records->size())) {
        Debug::LogError(type + " index is out of range");
        return std::nullopt;
    }
    return (*records)[static_cast<std::size_t>(index)];
}

} // namespace

std::shared_ptr<GameLogicTypeListData> GameLogicTypeListData::Get() {
    return catalogue::Load<GameLogicTypeListData>("gameLogicTypeList");
}

std::shared_ptr<GameLogicTypeListData> GameLogicTypeListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<GameLogicTypeListData>();
    // Skipped entries take no place, so an index counts kept records and may differ from the
    // position in the JSON array.
    for (const auto& l : catalogue::Array(j, "logics"))
        if (l.is_object())
            list->logics.push_back({catalogue::Text(l, "name"), catalogue::Text(l, "readableName"), catalogue::Text(l, "icon")});
    return list;
}

std::optional<GameLogicTypeData> GameLogicTypeListData::GetDataOf(const std::string& name) {
    auto list = Get();
    if (!list) return std::nullopt;
    return FindLower(list->logics, name, &GameLogicTypeData::name);
}

std::optional<GameLogicTypeData> GameLogicTypeListData::GetDataAt(int index) {
    // A negative index fails anyway, so the list is not fetched for it; At still logs the error.
    auto list = index < 0 ? nullptr : Get();
    return At(list ? &list->logics : nullptr, index, "GameLogicTypeData");
}

std::string GameLogicTypeListData::getModeReadableName(const std::string& name) const {
    // The case must match exactly here, unlike in GetDataOf; an unknown name gives an empty
    // string.
    for (const auto& l : logics)
        if (l.name == name) return l.readableName;
    return "";
}

std::shared_ptr<AICarListData> AICarListData::Get() { return catalogue::Load<AICarListData>("aiCarsList"); }

std::shared_ptr<AICarListData> AICarListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<AICarListData>();
    for (const auto& c : catalogue::Array(j, "cars"))
        if (c.is_object()) list->cars.push_back({catalogue::Text(c, "name"), catalogue::Text(c, "model")});
    return list;
}

std::optional<AICarData> AICarListData::GetDataOf(const std::string& model) {
    auto list = Get();
    if (!list) return std::nullopt;
    // The key is the model, not the name.
    return FindLower(list->cars, model, &AICarData::model);
}

std::optional<AICarData> AICarListData::GetDataAt(int index) {
    auto list = index < 0 ? nullptr : Get();
    return At(list ? &list->cars : nullptr, index, "AICarData");
}

std::optional<AICarData> AICarListData::getCar(const std::string& model) const {
    for (const auto& c : cars)
        if (c.model == model) return c;
    return std::nullopt;
}

std::shared_ptr<CarListData> CarListData::Get() { return catalogue::Load<CarListData>("carsList"); }

std::shared_ptr<CarListData> CarListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<CarListData>();
    for (const auto& c : catalogue::Array(j, "cars"))
        if (c.is_object()) list->cars.push_back({catalogue::Text(c, "ID")});
    return list;
}

std::optional<CarData> CarListData::GetDataOf(const std::string& id) {
    auto list = Get();
    if (!list) return std::nullopt;
    return FindLower(list->cars, id, &CarData::ID);
}

std::optional<CarData> CarListData::GetDataAt(int index) {
    auto list = index < 0 ? nullptr : Get();
    return At(list ? &list->cars : nullptr, index, "CarData");
}

std::optional<CarData> CarListData::getCar(const std::string&) const { return std::nullopt; }

engine::Ref<CarConfigurationManager> CarConfigurationManager::Instance;

void CarConfigurationManager::OnCreate() { Instance = this; }

void CarConfigurationManager::OnDestroyed() {
    // If a second manager was created before the first goes, Instance already points to the second
    // and must survive.
    if (Instance.get() == this) Instance = nullptr;
}
