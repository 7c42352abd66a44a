/*
 * Loads the named prompts from a JSON text asset and looks them up by name. Instance goes through
 * one process-wide slot, whose loader builds a list and fills it with ReadJson. Reading is
 * tolerant: a bad field keeps its default and a bad item is dropped, so the rest of the asset
 * stays usable. Lookups scan in asset order, so the first of several equal names wins.
 */
#include "inhouse/PromptList.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "inhouse/InhouseAssetSlot.h"

namespace QVStandardExt {
namespace {

InhouseAssetSlot<PromptList>& Slot() {
    static InhouseAssetSlot<PromptList> slot;
    return slot;
}

void WrongType(const std::string& key) {
    engine::Logger::LogWarning("PromptList : " + key + " has the wrong type, the default is kept");
}

// Checks the JSON type before converting, because get throws on a mismatch. An absent key is
// normal and leaves the field alone without a warning. For float fields any JSON number will do,
// so 1 reads as 1.0.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    const bool ok = std::is_same_v<T, std::string> ? it->is_string()
                    : std::is_same_v<T, bool>      ? it->is_boolean()
                                                   : it->is_number();
    if (ok) field = it->get<T>();
    else WrongType(key);
}

} // namespace

PromptList* PromptList::Instance() {
    return Slot().Get(kResourceName, [](engine::Asset* source) -> std::shared_ptr<PromptList> {
        auto* text = dynamic_cast<engine::TextAsset*>(source);
        if (!text) return nullptr;
        auto list = std::make_shared<PromptList>();
        list->SetName(kResourceName);
        ReadJson(text->text(), *list);
        return list;
    });
}

void PromptList::ReadJson(const std::string& text, PromptList& list) {
    // With exceptions turned off, malformed text gives a discarded value; that is not an object
    // either, so it ends in the same error below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Logger::LogError("PromptList : the asset is not a JSON object");
        return;
    }
    Read(j, "AssetName", list.AssetName);
    auto items = j.find("Items");
    if (items == j.end()) return;
    if (!items->is_array()) {
        WrongType("Items");
        return;
    }
    // Items are appended and the list is not cleared first, so reading twice into one list would
    // hold both sets.
    for (const auto& entry : *items) {
        if (!entry.is_object()) {
            WrongType("an item");
            continue;
        }
        // A fresh item per entry starts from the field defaults, so nothing carries over from the
        // entry before.
        PromptItem item;
        Read(entry, "Name", item.Name);
        Read(entry, "System", item.System);
        Read(entry, "User", item.User);
        Read(entry, "SoundStability", item.SoundStability);
        Read(entry, "SoundSimilarity", item.SoundSimilarity);
        Read(entry, "SoundStyle", item.SoundStyle);
        Read(entry, "SoundSpeed", item.SoundSpeed);
        Read(entry, "UseSpeakerBoost", item.UseSpeakerBoost);
        list.Items.push_back(std::move(item));
    }
}

// The pointer refers into Items and is valid only until that vector is changed.
const PromptList::PromptItem* PromptList::GetItem(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const PromptItem& item : Items)
        if (item.Name == name) return &item;
    return nullptr;
}

int PromptList::GetIndex(const std::string& name) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Names keep the order of Items, duplicates and empty names included, so a position in the result
// is also an index into Items.
std::vector<std::string> PromptList::GetItemsNames() const {
    std::vector<std::string> names;
    names.reserve(Items.size());
    for (const PromptItem& item : Items) names.push_back(item.Name);
    return names;
}

bool PromptList::HasMarking(const std::string& prompt) {
    const PromptList* list = Instance();
    if (!list) return false;
    const PromptItem* item = list->GetItem(prompt);
    return item && item->HasMarking();
}

void PromptList::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt
