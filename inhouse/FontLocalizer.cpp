/*
 * Swaps a text's font for the one its family lists for another language. The families come from a
 * JSON text asset, read through Instance() and kept in one slot. GetLocalizedFont turns both
 * languages into positions in Localization::Languages(), looks for a family with the current font
 * at the old position and takes the font at the new one. The order of fonts in the asset must
 * therefore follow the order of that language list.
 */
#include "inhouse/FontLocalizer.h"

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Font.h"
#include "inhouse/InhouseAssetSlot.h"
#include "inhouse/Localization.h"
#include "inhouse/UITextLocalizer.h"

namespace QVStandardExt::Localize {
namespace {

InhouseAssetSlot<FontLocalizer>& Slot() {
    static InhouseAssetSlot<FontLocalizer> slot;
    return slot;
}

void Problem(const std::string& what) { engine::Logger::LogWarning("FontLocalizer : " + what); }

} // namespace

std::shared_ptr<engine::Font> FontLocalizer::FontClassify::GetFont(int index) const {
    if (index < 0 || index >= static_cast<int>(fonts.size())) return nullptr;
    return fonts[static_cast<std::size_t>(index)];
}

FontLocalizer* FontLocalizer::Instance() {
    return Slot().Get(DATA_NAME, [](engine::Asset* source) -> std::shared_ptr<FontLocalizer> {
        auto* text = dynamic_cast<engine::TextAsset*>(source);
        if (!text) return nullptr;
        auto asset = std::make_shared<FontLocalizer>();
        asset->SetName(DATA_NAME);
        // A text without a usable list still gives an asset, only with no families, so texts keep
        // their fonts.
        ReadJson(text->text(), *asset);
        return asset;
    });
}

void FontLocalizer::ReadJson(const std::string& text, FontLocalizer& asset) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and ends
    // in the warning below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto list = j.is_object() ? j.find("fonts") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        Problem("the asset has no list of font families");
        return;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        FontClassify family;
        if (auto name = entry.find("name"); name != entry.end() && name->is_string()) family.name = name->get<std::string>();
        family.fonts.clear();
        if (auto names = entry.find("fonts"); names != entry.end() && names->is_array())
            for (const auto& n : *names) {
                std::shared_ptr<engine::Font> font;
                if (n.is_string()) {
                    font = engine::Resources::Load<engine::Font>(n.get<std::string>());
                    if (!font) Problem("no font \"" + n.get<std::string>() + "\"");
                }
                // A null or unloadable font is stored as null too; skipping it would shift the
                // later fonts to the wrong languages.
                family.fonts.push_back(std::move(font));
            }
        asset.fonts.push_back(std::move(family));
    }
}

std::shared_ptr<engine::Font> FontLocalizer::GetLocalizedFont(UITextLocalizer* textLocalizer, int oldLang) {
    return GetLocalizedFont(Localization::Instance()->CurrentLanguage(), textLocalizer, oldLang);
}

std::shared_ptr<engine::Font> FontLocalizer::GetLocalizedFont(LanguageCode language, UITextLocalizer* textLocalizer,
                                                              int oldLang) {
    if (!textLocalizer) return nullptr;
    const auto& languages = Localization::Languages();
    const int newPos = UTILES::IndexOf(languages, language);
    // oldLang is the numeric value of a LanguageCode, not a position; IndexOf makes the position
    // from it.
    const LanguageCode old = oldLang < 0 ? LanguageCode::EN : static_cast<LanguageCode>(oldLang);
    const int oldPos = UTILES::IndexOf(languages, old);
    std::shared_ptr<engine::Font> current = textLocalizer->currentFont();
    const FontLocalizer* asset = Instance();
    if (!asset || !current) return current;
    for (const FontClassify& family : asset->fonts) {
        // Fonts are compared by pointer, and current is not null here, so an empty position cannot
        // match. With the Sans family of the header, going from position 0 to 1 gives SansArabic;
        // going from 0 to 3 finds null, and unless a later family matches, SansLatin stays.
        if (family.GetFont(oldPos) != current) continue;
        if (auto font = family.GetFont(newPos)) return font;
    }
    return current;
}

void FontLocalizer::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt::Localize
