// Reads an arbitrary translation table, then looks up arbitrary keys in it. Input: the table,
// then keys, separated by NUL bytes; keys cycle through English, Arabic, Spanish and French.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Resources.h"
#include "ui/Translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = input.find('\0', from)) != std::string::npos; from = at + 1)
        parts.push_back(input.substr(from, at - from));
    parts.push_back(input.substr(from));

    const std::string table = parts.front();
    engine::Resources::RegisterAsset("Translations", [table] { return std::make_shared<engine::TextAsset>(table); });
    Translations::ResetForTests();

    Translations::Table rows;
    Translations::ReverseTable keys;
    Translations::ReadTable(table, rows, keys);
    if (rows.size() != Translations::Dictionary().size()) __builtin_trap();
    for (const auto& [key, row] : rows)
        for (const auto& cell : row.translations)
            if (cell && keys.count(*cell) == 0) __builtin_trap();   // every text maps back

    const LanguageCode languages[] = {LanguageCode::EN, LanguageCode::AR, LanguageCode::ES, LanguageCode::FR};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        Translations::Get(parts[i], languages[i % 4]);
        Translations::Translate(parts[i], languages[i % 4]);
    }
    for (const auto& [key, row] : rows) Translations::Get(key, LanguageCode::EN);
    return 0;
}
