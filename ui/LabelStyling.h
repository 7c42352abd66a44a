#pragma once
// What dynamic labels and label skins share: theme font loading and the text rules by source.
#include <memory>
#include <string>

namespace engine {
class Asset;
class UILabel;
}

namespace LabelStyling {

// Where a label's text comes from; the values of UILabelDynamic::Type and UILabelSkin::Type.
enum TextSource { None = 0, Localization = 1, PlayerPrefInt = 2, PlayerPrefString = 3, GameSettings = 4 };

// "theme/resolution/font" through the resources; null when missing or not a font.
std::shared_ptr<engine::Asset> LoadFont(const std::string& path);
// A bitmap font becomes the label's font, a TrueType font its TrueType font (the other cleared).
bool ApplyFont(engine::UILabel& label, const std::shared_ptr<engine::Asset>& font);
// Writes the text by source (Localization: the translation; preferences: the profile's value).
void ApplyText(engine::UILabel& label, int source, const std::string& textKey, const std::string& defaultValue);

} // namespace LabelStyling
