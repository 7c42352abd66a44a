#include "menus/ModeListData.h"

#include "core/Debug.h"
#include "menus/CatalogueJson.h"

namespace {

// Records stay alive while a caller holds them: the engine keeps the loaded asset.
template <class List, class Record>
std::optional<Record> Of(const std::shared_ptr<List>& list, const std::vector<Record>& records, const std::string& key) {
    if (!list) return std::nullopt;
    const auto lower = catalogue::Lower(key);
    for (const auto& r : records)
        if (catalogue::Lower(r.name) == lower) return r;
    return std::nullopt;
}

template <class Record>
std::optional<Record> At(const std::vector<Record>* records, int index, const std::string& type) {
    if (index < 0) {
        Debug::LogError(type + " index less than 0");
        return std::nullopt;
    }
    if (!records || index >= static_cast<int>(records->size())) {
        Debug::LogError(type + " index is out of range");
        return std::nullopt;
    }
    return (*records)[static_cast<std::size_t>(index)];
}

template <class Record>
std::string Readable(const std::vector<Record>& records, const std::string& key) {
    for (const auto& r : records)
        if (r.name == key) return r.readableName;
    return "";
}

} // namespace

std::shared_ptr<ModeListData> ModeListData::Get() { return catalogue::Load<ModeListData>(filename); }

std::shared_ptr<ModeListData> ModeListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<ModeListData>();
    for (const auto& m : catalogue::Array(j, "modes"))
        if (m.is_object())
            list->modes.push_back({catalogue::Text(m, "name"), catalogue::Text(m, "readableName"), catalogue::Text(m, "icon")});
    list->SetName(filename);
    return list;
}

std::optional<ModeData> ModeListData::GetDataOf(const std::string& mode) {
    auto list = Get();
    if (!list) return std::nullopt;
    return Of(list, list->modes, mode);
}

std::optional<ModeData> ModeListData::GetDataAt(int index) {
    auto list = index < 0 ? nullptr : Get();
    return At(list ? &list->modes : nullptr, index, "ModeData");
}

std::string ModeListData::getModeReadableName(const std::string& mode) const { return Readable(modes, mode); }

std::shared_ptr<DifficultyListData> DifficultyListData::Get() { return catalogue::Load<DifficultyListData>(filename); }

std::shared_ptr<DifficultyListData> DifficultyListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<DifficultyListData>();
    for (const auto& d : catalogue::Array(j, "difficulties"))
        if (d.is_object())
            list->difficulties.push_back({catalogue::Text(d, "name"), catalogue::Text(d, "readableName"),
                                          catalogue::Text(d, "icon"), catalogue::Text(d, "multiplayerIcon")});
    list->SetName(filename);
    return list;
}

std::optional<DifficultyData> DifficultyListData::GetDataOf(const std::string& difficulty) {
    auto list = Get();
    if (!list) return std::nullopt;
    return Of(list, list->difficulties, difficulty);
}

std::optional<DifficultyData> DifficultyListData::GetDataAt(int index) {
    auto list = index < 0 ? nullptr : Get();
    return At(list ? &list->difficulties : nullptr, index, "DifficultyData");
}

std::string DifficultyListData::getModeReadableName(const std::string& difficulty) const {
    return Readable(difficulties, difficulty);
}
