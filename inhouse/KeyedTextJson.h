#pragma once
// Reading the keyed text tables' stored items (JSON); problems go to the table's own log.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace QVStandardExt::KeyedTextJson {

using Problem = void (*)(const std::string& what);

// The texts of a list member (a non-text entry reads as ""); none when absent or not a list.
std::vector<std::string> Texts(const nlohmann::json& record, const char* key, Problem problem);
// A text member; "" when absent or not a text.
std::string Text(const nlohmann::json& record, const char* key);

// Appends the records of "Items"; a non-record entry is dropped.
template <class Item>
void ReadItems(const nlohmann::json& table, std::vector<Item>& items, Problem problem) {
    auto list = table.find("Items");
    if (list == table.end()) return;
    if (!list->is_array()) {
        problem("Items is not a list");
        return;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object()) {
            problem("an item is not a record, dropped");
            continue;
        }
        Item item;
        item.Key = Text(entry, "Key");
        item.Strings = Texts(entry, "Strings", problem);
        item.Description = Text(entry, "Description");
        auto selected = entry.find("Selected");
        item.Selected = selected != entry.end() && selected->is_boolean() && selected->get<bool>();
        item.EditorStrings = Texts(entry, "EditorStrings", problem);
        items.push_back(std::move(item));
    }
}

} // namespace QVStandardExt::KeyedTextJson
