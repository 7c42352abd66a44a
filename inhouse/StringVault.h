#pragma once
// A keyed table of texts whose column is a plain index (a vault): resource "StringVault"
// (JSON), registering new keys and keeping numbers and names out as the translation table does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "inhouse/KeyedTextTable.h"

namespace engine {
class Component;
class GameObject;
}

namespace QVStandardExt::Vault {

struct StringVaultItem {
    std::string Key;
    std::vector<std::string> Strings;
    std::string Description;
    bool Selected = false;
    std::vector<std::string> EditorStrings;

    StringVaultItem() = default;
    StringVaultItem(const std::string& key, const std::string& description);   // five copies of the key
    bool NeedCleanup() const;
};

class StringVault : public engine::Asset, public KeyedTextTable<StringVaultItem> {
public:
    static constexpr int VERSION = 2;
    static constexpr const char* DATA_NAME = "StringVault";
    static constexpr const char* MissingKeySuffix = " - string vault item is missing.";

    std::int32_t Version = 0;
    std::int32_t MaxVaultCount = 2;       // texts of a newly registered item (none when 0 or less)
    std::int32_t CurrentVaultIndex = 0;   // the column when a lookup names none
    std::vector<std::string> SheetGids{"0"};
    std::string SheetKey;

    // The cached vault; a missing resource gives an empty one (logged).
    static StringVault* Instance();
    static void ReadJson(const std::string& text, StringVault& vault);

    static std::string GetString(const std::string& key, const std::string& description, int vault, bool addIfNotExists);
    static std::string GetString(const std::string& key, const std::string& description, int vault);
    static std::string GetString(const std::string& key, const std::string& description);
    static std::string GetString(const std::string& key, const engine::GameObject* object);
    static std::string GetString(const std::string& key, const engine::Component* component);
    // A vault outside the item's texts gives the key, warned once per key.
    std::string GetStringImp(const std::string& key, const std::string& description, int vault, bool addIfNotExists);

    static bool StrHaveNoContext(const std::string& text) { return TextClassifiers::StrHaveNoContext(text); }
    static bool StrIsNumOrTimeOrDistance(const std::string& text) { return TextClassifiers::StrIsNumOrTimeOrDistance(text); }
    static bool StrIsCapsName(const std::string& text) { return TextClassifiers::StrIsCapsName(text); }

    static bool PutString(const std::string& key, const std::vector<std::string>& values, const std::string& description);

    static void ResetForTests();
};

} // namespace QVStandardExt::Vault
