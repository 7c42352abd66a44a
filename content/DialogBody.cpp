/*
 * Finds out whether a dialog has an explaining text and lays it out as a short wrapped block.
 */
#include "content/DialogBody.h"

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/ui/UILabel.h"
#include "ui/Translations.h"

namespace content {

std::string DialogBodyKey(const std::string& dialogName) {
    const std::string key = dialogName + "_Body";
    // "NoFuel" asks for "NoFuel_Body"; an empty result makes the dialog builder leave out both
    // text and height.
    return Translations::Dictionary().count(key) > 0 ? key : std::string();
}

void AddDialogBody(engine::GameObject* root, const std::string& key, float y, int depth) {
    auto* body = theme::Text(root, "body", key, {0.0f, y}, theme::TextSize::kBody - 2, theme::Colours::kText, depth);
    if (!body->label) return;
    body->boxWidth = 0.0f;   // wrapped, not shrunk to one line
    body->label->SetOverflowMethod(engine::UILabel::Overflow::ClampContent);
    body->label->SetLineWidth(540);
    body->label->SetMaxLineCount(3);
    body->Apply();
}

} // namespace content
