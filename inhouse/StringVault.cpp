/*
 * Looks texts up by key and column in a table built from a JSON asset, and can register keys it
 * does not hold yet. The static calls go through the one vault that Instance() keeps in Slot();
 * ReadJson fills it while it is being built, and GetStringImp then does the lookup on the item
 * storage inherited from KeyedTextTable. Bad input is reported through Problem and leaves defaults
 * in place.
 */
#include "inhouse/StringVault.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "inhouse/InhouseAssetSlot.h"
#include "inhouse/KeyedTextJson.h"

namespace QVStandardExt::Vault {
namespace {

InhouseAssetSlot<StringVault>& Slot() {
    static InhouseAssetSlot<StringVault> slot;
    return slot;
}

void Problem(const std::string& what) { engine::Logger::LogWarning("StringVault : " + what); }

// Reads an optional field. An absent key silently keeps the default; a wrong type or a number such
// as 2147483648, one above INT32_MAX, keeps it with a warning instead of being truncated.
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
        // The cast gives null both for a missing asset and for one that is not text, so both end
        // in the warning and an empty vault.
        if (auto* text = dynamic_cast<engine::TextAsset*>(source)) ReadJson(text->text(), *vault);
        else Problem("no asset \"StringVault\", using an empty vault");
        return vault;
    });
}

void StringVault::ReadJson(const std::string& text, StringVault& vault) {
    // With exceptions off, malformed text parses to a discarded value, which is_object() rejects
    // together with arrays and plain values.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Problem("the asset is not a JSON object, using an empty vault");
        return;
    }
    Int(j, "Version", vault.Version);
    Int(j, "MaxVaultCount", vault.MaxVaultCount);
    Int(j, "CurrentVaultIndex", vault.CurrentVaultIndex);
    if (j.contains("SheetGids")) vault.SheetGids = KeyedTextJson::Texts(j, "SheetGids", Problem);
    vault.SheetKey = KeyedTextJson::Text(j, "SheetKey");
    KeyedTextJson::ReadItems(j, vault.Items, Problem);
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
    // The object's path serves as the description stored with a newly registered key.
    return GetString(key, object ? UTILES::GetPath(object) : std::string());
}

std::string StringVault::GetString(const std::string& key, const engine::Component* component) {
    // The conditional has the pointer type of gameObject(), so this picks the GameObject overload
    // and a null component ends as an empty description.
    return GetString(key, component ? component->gameObject() : nullptr);
}

// An unknown key "Play" gives "Play - string vault item is missing." when adding is off. With
// adding on it gives "Play", and if it is worth storing, an item with MaxVaultCount copies of it
// is added.
std::string StringVault::GetStringImp(const std::string& key, const std::string& description, int vault,
                                      bool addIfNotExists) {
    if (TextClassifiers::RefuseKey(key)) return "";
    if (const int item = FindItem(key); item >= 0) return TextAt(item, vault, [vault] { return "vault " + std::to_string(vault); });
    if (!addIfNotExists) return key + MissingKeySuffix;
    // Tested only after the lookup, so a key already in the table is still found even if it would
    // not be registered now.
    if (NotWorthStoring(key)) return key;
    // Without the clamp a negative count would turn into a huge size_t.
    AddItem(key, description, std::vector<std::string>(static_cast<std::size_t>(std::max(MaxVaultCount, 0)), key));
    return key;
}

bool StringVault::PutString(const std::string& key, const std::vector<std::string>& values,
                            const std::string& description) {
    return Instance()->PutStringImp(key, values, description);
}

void StringVault::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt::Vault
