/*
 * Loads the reward table from a JSON asset into a map at first use and answers lookups by key. A
 * missing asset or a malformed table leaves the map empty, and lookups then return default
 * entries.
 */
#include "rankings/EconomyManager.h"

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "engine/Resources.h"

namespace {
// Created on the first call and held in a pointer so that ResetForTests can drop it. References
// from Instance() end with that reset.
std::unique_ptr<EconomyManager>& Slot() {
    static std::unique_ptr<EconomyManager> instance;
    return instance;
}

// Just JSON integers count: 2.5 or "5" gives 0, the same as a missing field.
int IntField(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string TextField(const nlohmann::json& j, const char* name, const std::string& fallback) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
} // namespace

EconomyManager::EconomyManager() {
    auto asset = engine::Resources::Load<engine::TextAsset>("EconomyDataBase");
    if (!asset) return;
    const auto doc = nlohmann::json::parse(asset->text(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        Debug::LogError("EconomyManager : EconomyDataBase is not a valid table");
        return;
    }
    for (const auto& item : doc["items"]) {
        if (!item.is_object()) continue;
        auto data = std::make_shared<EconomyData>();
        data->key = TextField(item, "key", "nil");
        data->star = IntField(item, "star");
        data->money = IntField(item, "money");
        data->xp = IntField(item, "xp");
        data->extra = TextField(item, "extra", "nil");
        items.emplace(data->key, data);   // keys are unique; the first entry stays
    }
}

EconomyManager& EconomyManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new EconomyManager());
    return *slot;
}

// A hit shares the table's own entry, so a change made through it is seen by later callers. A miss
// returns a separate new object on each call.
std::shared_ptr<EconomyData> EconomyManager::GetDataForKey(const std::string& key) const {
    auto it = items.find(key);
    if (it != items.end()) return it->second;
    return std::make_shared<EconomyData>();
}

void EconomyManager::ResetForTests() { Slot().reset(); }
