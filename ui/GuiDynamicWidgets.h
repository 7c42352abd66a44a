#pragma once
// The label, picture and checkbox kinds the screens and dialogs set by key or file name.
#include <string>

#include "engine/ui/UICheckbox.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"

using GuiTextLabel = engine::UILabel;
using GuiPicture = engine::UITexture;
using GuiCheckbox = engine::UICheckbox;

namespace GuiDynamicWidgets {

void SetTextKey(GuiTextLabel* label, const std::string& key);
std::string TextKey(const GuiTextLabel* label);
void SetFile(GuiPicture* picture, const std::string& file);
std::string File(const GuiPicture* picture);
void SetChecked(GuiCheckbox* checkbox, bool checked);
bool IsChecked(const GuiCheckbox* checkbox);

} // namespace GuiDynamicWidgets
