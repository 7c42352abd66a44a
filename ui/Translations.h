#pragma once
// The translation table: keys to English, Arabic and Spanish texts, read once from the text
// resource "Translations" (rows "_n_", cells "_,_"), and the display language kept in the
// preference "Language". Main thread only: lookups share one list of parts.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/LanguageCode.h"

class Translations {
public:
    struct Translation {
        std::string key;   // not filled: rows are reached through the map
        std::array<std::optional<std::string>, 3> translations;   // English, Arabic, Spanish
    };
    struct SubTranslate {
        std::string text;
        bool translate = true;
    };
    using Table = std::unordered_map<std::string, Translation>;
    using ReverseTable = std::unordered_map<std::string, std::string>;

    static LanguageCode CurrentLanguage();
    static void SetCurrentLanguage(LanguageCode code);
    static const std::vector<LanguageCode>& Languages();
    static const Table& Dictionary();

    static std::string Get(const std::string& key);
    static std::string Get(const std::string& key, LanguageCode code);
    // The key of a text of any column (or a raw key cell), translated to the current language.
    static std::string Translate(const std::string& text);
    static std::string Translate(const std::string& text, LanguageCode code);

    // Stores the language, tells active containers, then re-applies active pictures.
    static void SwitchLanguageTo(LanguageCode code);
    static void ResetGraphics();
    static bool IsCurrentLanguage(LanguageCode code);
    static std::string GetReadableName(LanguageCode code);

    // The reader of the table's text (what the first use does with the resource).
    static void ReadTable(const std::string& text, Table& table, ReverseTable& keys);
    // Forget the loaded table and the held language (the next use reads both again).
    static void ResetForTests();
};
