#pragma once
// The in-house translation table (resource "Localization", JSON) and the current language,
// kept as an int in the preference "CurrentLanguage". Lookups can register the keys they
// meet; numbers, times, distances and capitalised names are kept out.
#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Event.h"
#include "inhouse/InhouseLanguageCode.h"
#include "inhouse/KeyedTextTable.h"

namespace engine {
class Component;
class GameObject;
}

namespace QVStandardExt::Localize {

struct LocalizationItem {
    std::string Key;
    std::vector<std::string> Strings;
    std::string Description;
    bool Selected = false;
    std::vector<std::string> EditorStrings;

    LocalizationItem() = default;
    // Five copies of the key, one per default language.
    LocalizationItem(const std::string& key, const std::string& description);
    bool NeedCleanup() const;
};

// Marks fields whose texts are to be translated; nothing reads it at run time.
struct LocalizeAttribute {
    std::string description;
    LocalizeAttribute() = default;
    explicit LocalizeAttribute(std::string text) : description(std::move(text)) {}
    const std::string& GetDescription() const { return description; }
};

class Localization : public engine::Asset, public KeyedTextTable<LocalizationItem> {
public:
    using PreLanguageChangedEvent = engine::Event<LanguageCode>;

    static constexpr int VERSION = 2;
    static constexpr const char* DATA_NAME = "Localization";
    static constexpr const char* MissingKeySuffix = " - localization item is missing.";
    static constexpr const char* kLanguagePref = "CurrentLanguage";
    static const std::vector<LanguageCode> DefaultLanguages;   // EN, AR, UR, HI, FIL

    std::vector<LanguageCode> languages = DefaultLanguages;
    std::int32_t Version = 0;
    PreLanguageChangedEvent OnPreLanguageChanged;
    LanguageCode DefaultLanguage = LanguageCode::EN;
    engine::Event<> OnLanguageChanged;
    bool LngInited = false;
    std::vector<std::string> SheetGids{"0"};
    std::string SheetKey;

    // The cached table, loaded when none is cached (or it was unloaded); a missing resource
    // gives a new empty table.
    static Localization* Instance();
    // Reads the stored table (languages and DefaultLanguage by member name); problems are logged.
    static void ReadJson(const std::string& text, Localization& table);

    // Resolved on the first read of the run: stored preference, else the device's language,
    // falling back to DefaultLanguage outside languages.
    LanguageCode CurrentLanguage();
    // Stores the preference, then raises OnPreLanguageChanged (old language still current),
    // switches and raises OnLanguageChanged. Writing the current language does nothing.
    void SetCurrentLanguage(LanguageCode code);
    int CurrentLanguageIndex();
    void SetCurrentLanguageIndex(int index);

    static const std::vector<LanguageCode>& Languages();
    static int LANGUAGE_COUNT();
    static LanguageCode GetSystemLanguage();

    static std::string GetString(const std::string& key, const std::string& description, LanguageCode language,
                                 bool addIfNotExists);
    static std::string GetString(const std::string& key, const std::string& description, LanguageCode language);
    static std::string GetString(const std::string& key, const std::string& description);
    static std::string GetString(const std::string& key, const engine::GameObject* object);
    static std::string GetString(const std::string& key, const engine::Component* component);
    std::string GetStringImp(const std::string& key, const std::string& description, LanguageCode language,
                             bool addIfNotExists);

    static bool StrHaveNoContext(const std::string& text) { return TextClassifiers::StrHaveNoContext(text); }
    static bool StrIsNumOrTimeOrDistance(const std::string& text) { return TextClassifiers::StrIsNumOrTimeOrDistance(text); }
    static bool StrIsCapsName(const std::string& text) { return TextClassifiers::StrIsCapsName(text); }

    // The key of the first item whose AR text is exactly arabicText; none when AR is not
    // a column or no item matches.
    std::optional<std::string> GetKeyFromArabic(const std::string& arabicText) const;

    static bool PutString(const std::string& key, const std::vector<std::string>& values, const std::string& description);

    static void ResetForTests();

private:
    int ColumnOf(LanguageCode code) const;
    void ResolveLanguage();

    LanguageCode currentLanguage_ = LanguageCode::EN;
};

} // namespace QVStandardExt::Localize
