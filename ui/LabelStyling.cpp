/*
 * Holds the font and text rules that label components share. LoadFont filters what the resources
 * return, ApplyFont sorts it into one of the label's two font slots, and ApplyText picks the text
 * by source.
 */
#include "ui/LabelStyling.h"

#include <charconv>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "ui/Translations.h"

namespace LabelStyling {
namespace {

std::string IntPreferenceText(const std::string& key, const std::string& defaultValue) {
    // -1 stands for "nothing stored", so a preference really holding -1 also falls back to the
    // default.
    int stored = PlayerPrefsWrapper::GetInt(key, -1);
    if (stored != -1) return std::to_string(stored);
    if (defaultValue.empty()) return "";
    int value = 0;
    const char* end = defaultValue.data() + defaultValue.size();
    auto [ptr, ec] = std::from_chars(defaultValue.data(), end, value);
    // Both tests are needed: ec reports a missing or out-of-range number, ptr reports leftover
    // characters. "12a" parses as 12 but stops at the "a", so it is logged and gives an empty
    // text; "007" passes and becomes "7".
    if (ec != std::errc() || ptr != end) {
        Debug::LogError("default value " + defaultValue + " of " + key + " is not a whole number");
        return "";
    }
    return std::to_string(value);
}

} // namespace

std::shared_ptr<engine::Asset> LoadFont(const std::string& path) {
    auto asset = engine::Resources::LoadAsset(path);
    if (std::dynamic_pointer_cast<engine::UIFont>(asset) || std::dynamic_pointer_cast<engine::Font>(asset)) return asset;
    return nullptr;
}

bool ApplyFont(engine::UILabel& label, const std::shared_ptr<engine::Asset>& font) {
    if (auto bitmap = std::dynamic_pointer_cast<engine::UIFont>(font)) {
        // The other slot is cleared first, so the label does not keep two fonts.
        label.SetTrueTypeFont(nullptr);
        label.SetFont(bitmap);
        return true;
    }
    if (auto trueType = std::dynamic_pointer_cast<engine::Font>(font)) {
        label.SetFont(nullptr);
        label.SetTrueTypeFont(trueType);
        return true;
    }
    return false;
}

void ApplyText(engine::UILabel& label, int source, const std::string& textKey, const std::string& defaultValue) {
    switch (source) {
        case Localization:
            // An empty key leaves the label's present text alone.
            if (textKey.empty()) return;
            if (Translations::CurrentLanguage() == LanguageCode::AR) label.SetFixArabic(true);
            label.SetText(Translations::Get(textKey));
            return;
        case PlayerPrefString: {
            std::string text = PlayerPrefsWrapper::GetString(textKey, "");
            // A preference stored as an empty string counts as unset and shows the default.
            label.SetText(text.empty() ? defaultValue : text);
            return;
        }
        case PlayerPrefInt:
            label.SetText(IntPreferenceText(textKey, defaultValue));
            return;
        case None:
            label.SetText(textKey);
            return;
        default:
            // GameSettings and unknown values end here with the label untouched.
            return;
    }
}

} // namespace LabelStyling
