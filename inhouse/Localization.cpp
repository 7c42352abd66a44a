/*
 * Loads the translation table, tracks the current language and answers text lookups. A language is
 * a column: its position in languages is also the position of its text in each item's Strings, so
 * the order of the two must agree. A lookup finds the column, then the item, and may add an
 * unknown key as a new item. The current language is resolved lazily on first read, and each
 * change is stored before listeners hear of it.
 */
#include "inhouse/Localization.h"

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "inhouse/InhouseAssetSlot.h"
#include "inhouse/KeyedTextJson.h"

namespace QVStandardExt::Localize {
namespace {

InhouseAssetSlot<Localization>& Slot() {
    static InhouseAssetSlot<Localization> slot;
    return slot;
}

void Problem(const std::string& what) { engine::Logger::LogWarning("Localization : " + what); }

// Writes code only when it returns true for a parsed name, so callers read code only on success.
bool ReadLanguage(const nlohmann::json& value, LanguageCode& code) {
    if (value.is_string() && TryParseLanguage(value.get_ref<const std::string&>(), code)) return true;
    // The dump escapes non-ASCII text and replaces broken UTF-8, where the default handler would
    // throw.
    Problem("unknown language " + value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + " dropped");
    return false;
}

} // namespace

const std::vector<LanguageCode> Localization::DefaultLanguages{LanguageCode::EN, LanguageCode::AR, LanguageCode::UR,
                                                               LanguageCode::HI, LanguageCode::FIL};

// Until translations arrive, each column shows the key itself.
LocalizationItem::LocalizationItem(const std::string& key, const std::string& description)
    : Key(key), Strings(Localization::DefaultLanguages.size(), key), Description(description) {}

bool LocalizationItem::NeedCleanup() const { return TextClassifiers::NeedCleanup(Key, Strings); }

Localization* Localization::Instance() {
    return Slot().Get(DATA_NAME, [](engine::Asset* source) {
        auto table = std::make_shared<Localization>();
        table->SetName(DATA_NAME);
        if (auto* text = dynamic_cast<engine::TextAsset*>(source)) ReadJson(text->text(), *table);
        else Problem("no asset \"Localization\", using an empty table");
        return table;
    });
}

void Localization::ReadJson(const std::string& text, Localization& table) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so takes the same exit as a wrong top-level type.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Problem("the asset is not a JSON object, using an empty table");
        return;
    }
    if (auto it = j.find("languages"); it != j.end()) {
        if (it->is_array()) {
            // The defaults are dropped as soon as a list is present, so a list with no known
            // language leaves no columns, and GetStringImp then returns an empty string for any
            // language.
            table.languages.clear();
            for (const auto& value : *it)
                if (LanguageCode code; ReadLanguage(value, code)) table.languages.push_back(code);
        } else {
            Problem("languages is not a list, the default languages are kept");
        }
    }
    if (auto it = j.find("DefaultLanguage"); it != j.end())
        if (LanguageCode code; ReadLanguage(*it, code)) table.DefaultLanguage = code;
    if (auto it = j.find("Version"); it != j.end() && it->is_number_integer()) table.Version = it->get<std::int32_t>();
    // Tested for presence first, so the initial "0" stays when the member is absent.
    if (auto it = j.find("SheetGids"); it != j.end()) table.SheetGids = KeyedTextJson::Texts(j, "SheetGids", Problem);
    table.SheetKey = KeyedTextJson::Text(j, "SheetKey");
    KeyedTextJson::ReadItems(j, table.Items, Problem);
}

int Localization::ColumnOf(LanguageCode code) const { return UTILES::IndexOf(languages, code); }

// The preference wins over the device, and both must be a column of the table. On an Arabic device
// with no preference the result is AR if the table has it, else DefaultLanguage; a stored language
// that the table no longer has also ends at DefaultLanguage.
void Localization::ResolveLanguage() {
    LngInited = true;
    LanguageCode candidate = GetSystemLanguage();
    if (ColumnOf(candidate) < 0) candidate = DefaultLanguage;
    currentLanguage_ = static_cast<LanguageCode>(engine::PlayerPrefs::GetInt(kLanguagePref, static_cast<int>(candidate)));
    if (ColumnOf(currentLanguage_) < 0) currentLanguage_ = DefaultLanguage;
}

LanguageCode Localization::CurrentLanguage() {
    if (!LngInited) ResolveLanguage();
    return currentLanguage_;
}

void Localization::SetCurrentLanguage(LanguageCode code) {
    // Reading through CurrentLanguage resolves the stored choice first, so even a first call
    // compares with the real current language.
    if (code == CurrentLanguage()) return;
    engine::PlayerPrefs::SetInt(kLanguagePref, static_cast<int>(code));
    engine::PlayerPrefs::Save();
    // Listeners here get the new code while the old one is still current; those of
    // OnLanguageChanged can read the new one from the table.
    OnPreLanguageChanged.Raise(code);
    currentLanguage_ = code;
    OnLanguageChanged.Raise();
}

int Localization::CurrentLanguageIndex() { return ColumnOf(CurrentLanguage()); }

void Localization::SetCurrentLanguageIndex(int index) {
    // An index outside the list is ignored, which includes the negative one that ColumnOf gives
    // for a language not found.
    if (UTILES::ValidIndex(languages, index)) SetCurrentLanguage(languages[static_cast<std::size_t>(index)]);
}

const std::vector<LanguageCode>& Localization::Languages() { return Instance()->languages; }
int Localization::LANGUAGE_COUNT() { return static_cast<int>(Languages().size()); }

LanguageCode Localization::GetSystemLanguage() {
    return engine::Application::systemLanguage() == engine::SystemLanguage::Arabic ? LanguageCode::AR : LanguageCode::EN;
}

std::string Localization::GetString(const std::string& key, const std::string& description, LanguageCode language,
                                    bool addIfNotExists) {
    return Instance()->GetStringImp(key, description, language, addIfNotExists);
}

std::string Localization::GetString(const std::string& key, const std::string& description, LanguageCode language) {
    return GetString(key, description, language, true);
}

std::string Localization::GetString(const std::string& key, const std::string& description) {
    Localization* table = Instance();
    return table->GetStringImp(key, description, table->CurrentLanguage(), true);
}

// The object's path becomes the description of a newly added key; a null object gives an empty
// description.
std::string Localization::GetString(const std::string& key, const engine::GameObject* object) {
    return GetString(key, object ? UTILES::GetPath(object) : std::string());
}

std::string Localization::GetString(const std::string& key, const engine::Component* component) {
    return GetString(key, component ? component->gameObject() : nullptr);
}

// The order of the checks decides the result: a refused key or a language without a column gives
// an empty string, a known key its text, and an unknown key either the missing-item suffix or the
// key itself. With addIfNotExists false nothing is added to the table.
std::string Localization::GetStringImp(const std::string& key, const std::string& description, LanguageCode language,
                                       bool addIfNotExists) {
    if (TextClassifiers::RefuseKey(key)) return "";
    const int column = ColumnOf(language);
    if (column < 0) return "";
    if (const int item = FindItem(key); item >= 0) return TextAt(item, column, [language] { return std::string(LanguageName(language)); });
    if (!addIfNotExists) return key + MissingKeySuffix;
    // Such a key is still shown as it stands, but takes no row.
    if (NotWorthStoring(key)) return key;
    // The new row gets one copy of the key per column of this table, not per default language.
    AddItem(key, description, std::vector<std::string>(languages.size(), key));
    return key;
}

std::optional<std::string> Localization::GetKeyFromArabic(const std::string& arabicText) const {
    const int column = ColumnOf(LanguageCode::AR);
    if (column < 0) return std::nullopt;
    // A row may hold fewer texts than there are columns, so its size is checked before indexing.
    for (const LocalizationItem& item : Items)
        if (static_cast<std::size_t>(column) < item.Strings.size() && item.Strings[static_cast<std::size_t>(column)] == arabicText)
            return item.Key;
    return std::nullopt;
}

bool Localization::PutString(const std::string& key, const std::vector<std::string>& values,
                             const std::string& description) {
    return Instance()->PutStringImp(key, values, description);
}

void Localization::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt::Localize
