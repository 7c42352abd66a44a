#include "inhouse/Localization.h"

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "inhouse/InhouseAssetSlot.h"

namespace QVStandardExt::Localize {
namespace {

InhouseAssetSlot<Localization>& Slot() {
    static InhouseAssetSlot<Localization> slot;
    return slot;
}

void Problem(const std::string& what) { engine::Logger::LogWarning("Localization : " + what); }

std::vector<std::string> Texts(const nlohmann::json& item, const char* key) {
    std::vector<std::string> out;
    auto it = item.find(key);
    if (it == item.end()) return out;
    if (!it->is_array()) {
        Problem(std::string(key) + " is not a list of texts");
        return out;
    }
    for (const auto& text : *it) {
        if (text.is_string()) out.push_back(text.get<std::string>());
        else out.emplace_back();
    }
    return out;
}

std::string Text(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadLanguage(const nlohmann::json& value, LanguageCode& code) {
    if (value.is_string() && TryParseLanguage(value.get_ref<const std::string&>(), code)) return true;
    Problem("unknown language " + value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + " dropped");
    return false;
}

} // namespace

const std::vector<LanguageCode> Localization::DefaultLanguages{LanguageCode::EN, LanguageCode::AR, LanguageCode::UR,
                                                               LanguageCode::HI, LanguageCode::FIL};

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
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Problem("the asset is not a JSON object, using an empty table");
        return;
    }
    if (auto it = j.find("languages"); it != j.end()) {
        if (it->is_array()) {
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
    if (auto it = j.find("SheetGids"); it != j.end()) table.SheetGids = Texts(j, "SheetGids");
    table.SheetKey = Text(j, "SheetKey");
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
        LocalizationItem item;
        item.Key = Text(entry, "Key");
        item.Strings = Texts(entry, "Strings");
        item.Description = Text(entry, "Description");
        auto selected = entry.find("Selected");
        item.Selected = selected != entry.end() && selected->is_boolean() && selected->get<bool>();
        item.EditorStrings = Texts(entry, "EditorStrings");
        table.Items.push_back(std::move(item));
    }
}

int Localization::ColumnOf(LanguageCode code) const { return UTILES::IndexOf(languages, code); }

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
    if (code == CurrentLanguage()) return;
    engine::PlayerPrefs::SetInt(kLanguagePref, static_cast<int>(code));
    engine::PlayerPrefs::Save();
    OnPreLanguageChanged.Raise(code);
    currentLanguage_ = code;
    OnLanguageChanged.Raise();
}

int Localization::CurrentLanguageIndex() { return ColumnOf(CurrentLanguage()); }

void Localization::SetCurrentLanguageIndex(int index) {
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

std::string Localization::GetString(const std::string& key, const engine::GameObject* object) {
    return GetString(key, object ? UTILES::GetPath(object) : std::string());
}

std::string Localization::GetString(const std::string& key, const engine::Component* component) {
    return GetString(key, component ? component->gameObject() : nullptr);
}

std::string Localization::GetStringImp(const std::string& key, const std::string& description, LanguageCode language,
                                       bool addIfNotExists) {
    if (TextClassifiers::RefuseKey(key)) return "";
    const int column = ColumnOf(language);
    if (column < 0) return "";
    if (const int item = FindItem(key); item >= 0) return TextAt(item, column, [language] { return std::string(LanguageName(language)); });
    if (!addIfNotExists) return key + MissingKeySuffix;
    if (NotWorthStoring(key)) return key;
    AddItem(key, description, std::vector<std::string>(languages.size(), key));
    return key;
}

std::optional<std::string> Localization::GetKeyFromArabic(const std::string& arabicText) const {
    const int column = ColumnOf(LanguageCode::AR);
    if (column < 0) return std::nullopt;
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
