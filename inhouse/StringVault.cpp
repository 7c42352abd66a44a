#include "inhouse/StringVault.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "inhouse/InhouseAssetSlot.h"

namespace QVStandardExt::Vault {
namespace {

InhouseAssetSlot<StringVault>& Slot() {
    static InhouseAssetSlot<StringVault> slot;
    return slot;
}

void Problem(const std::string& what) { engine::Logger::LogWarning("StringVault : " + what); }

std::vector<std::string> Texts(const nlohmann::json& item, const char* key) {
    std::vector<std::string> out;
    auto it = item.find(key);
    if (it == item.end()) return out;
    if (!it->is_array()) {
        Problem(std::string(key) + " is not a list of texts");
        return out;
    }
    for (const auto& text : *it) out.push_back(text.is_string() ? text.get<std::string>() : std::string());
    return out;
}

std::string Text(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Int(const nlohmann::json& j, const char* key, std::int32_t& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX)
        field = static_cast<std::int32_t>(it->get<std::int64_t>());
    else Problem(std::string(key) + " is not a 32-bit integer");
}

} // namespace

StringVaultItem::StringVaultItem(const std::string& key, const std::string& description)
    : Key(key), Strings(5, key), Description(description) {}

bool StringVaultItem::NeedCleanup() const { return TextClassifiers::NeedCleanup(Key, Strings); }

StringVault* StringVault::Instance() {
    return Slot().Get(DATA_NAME, [](engine::Asset* source) {
        auto vault = std::make_shared<StringVault>();
        vault->SetName(DATA_NAME);
        if (auto* text = dynamic_cast<engine::TextAsset*>(source)) ReadJson(text->text(), *vault);
        else Problem("no asset \"StringVault\", using an empty vault");
        return vault;
    });
}

void StringVault::ReadJson(const std::string& text, StringVault& vault) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Problem("the asset is not a JSON object, using an empty vault");
        return;
    }
    Int(j, "Version", vault.Version);
    Int(j, "MaxVaultCount", vault.MaxVaultCount);
    Int(j, "CurrentVaultIndex", vault.CurrentVaultIndex);
    if (j.contains("SheetGids")) vault.SheetGids = Texts(j, "SheetGids");
    vault.SheetKey = Text(j, "SheetKey");
    auto items = j.find("Items");
    if (items == j.end()) return;
    if (!items->is_array()) {
        Problem("Items is not a list");
        return;
    }
    for (const auto& entry : *items) {
        if (!entry.is_object()) {
            Problem("an item is not a record, dropped");
            continue;
        }
        StringVaultItem item;
        item.Key = Text(entry, "Key");
        item.Strings = Texts(entry, "Strings");
        item.Description = Text(entry, "Description");
        auto selected = entry.find("Selected");
        item.Selected = selected != entry.end() && selected->is_boolean() && selected->get<bool>();
        item.EditorStrings = Texts(entry, "EditorStrings");
        vault.Items.push_back(std::move(item));
    }
}

std::string StringVault::GetString(const std::string& key, const std::string& description, int vault,
                                   bool addIfNotExists) {
    return Instance()->GetStringImp(key, description, vault, addIfNotExists);
}

std::string StringVault::GetString(const std::string& key, const std::string& description, int vault) {
    return GetString(key, description, vault, true);
}

std::string StringVault::GetString(const std::string& key, const std::string& description) {
    StringVault* vault = Instance();
    return vault->GetStringImp(key, description, vault->CurrentVaultIndex, true);
}

std::string StringVault::GetString(const std::string& key, const engine::GameObject* object) {
    return GetString(key, object ? UTILES::GetPath(object) : std::string());
}

std::string StringVault::GetString(const std::string& key, const engine::Component* component) {
    return GetString(key, component ? component->gameObject() : nullptr);
}

std::string StringVault::GetStringImp(const std::string& key, const std::string& description, int vault,
                                      bool addIfNotExists) {
    if (TextClassifiers::RefuseKey(key)) return "";
    if (const int item = FindItem(key); item >= 0) return TextAt(item, vault, [vault] { return "vault " + std::to_string(vault); });
    if (!addIfNotExists) return key + MissingKeySuffix;
    if (NotWorthStoring(key)) return key;
    AddItem(key, description, std::vector<std::string>(static_cast<std::size_t>(std::max(MaxVaultCount, 0)), key));
    return key;
}

bool StringVault::PutString(const std::string& key, const std::vector<std::string>& values,
                            const std::string& description) {
    return Instance()->PutStringImp(key, values, description);
}

void StringVault::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt::Vault
