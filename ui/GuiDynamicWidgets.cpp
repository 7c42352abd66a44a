/*
 * Gives labels, pictures and checkboxes one set of accessors that accept null: setters then do
 * nothing, and getters return an empty string or false.
 */
#include "ui/GuiDynamicWidgets.h"

#include <map>

#include "engine/ui/UICheckbox.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"

namespace GuiDynamicWidgets {

namespace {
// Picture names by widget until pictures are loaded by file name.
std::map<const GuiPicture*, std::string>& Files() {
    // Created at the first call, so it is ready whichever accessor runs first.
    static std::map<const GuiPicture*, std::string> files;
    return files;
}
}

void SetTextKey(GuiTextLabel* label, const std::string& key) {
    // The key is stored as the label's text, which is where TextKey reads it back.
    if (label) label->SetText(key);
}

std::string TextKey(const GuiTextLabel* label) { return label ? label->text() : std::string(); }

void SetFile(GuiPicture* picture, const std::string& file) {
    if (picture) Files()[picture] = file;
}

std::string File(const GuiPicture* picture) {
    // A lookup with find adds no entry for a picture that was never named.
    auto it = Files().find(picture);
    return it == Files().end() ? std::string() : it->second;
}

void SetChecked(GuiCheckbox* checkbox, bool checked) {
    if (checkbox) checkbox->SetChecked(checked);
}

bool IsChecked(const GuiCheckbox* checkbox) { return checkbox && checkbox->isChecked(); }

} // namespace GuiDynamicWidgets
