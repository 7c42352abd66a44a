/*
 * Adds a small info label to the about page, limited to ten lines, and a button whose click asks
 * the label's component to copy the facts.
 */
#include "content/DevAboutInfo.h"

#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "menus/ShowPlayerID.h"

namespace content {

// Left of the title and the credits, above the row of links.
void BuildPlayerIdInfo(engine::GameObject* page) {
    auto* info = theme::Node(page, "PlayerInfo", {-600.0f, 300.0f});
    auto* label = theme::Literal(info, "PlayerID", "", {0.0f, 0.0f}, theme::TextSize::kSmall, theme::Colours::kTextDim, 4,
                                 engine::UIWidget::Pivot::TopLeft);
    label->SetMaxLineCount(10);
    label->SetLineWidth(360);
    auto* shower = info->AddComponent<ShowPlayerID>();
    shower->PlayerID = label;
    auto* copy = theme::Button(page, "CopyButton", "dev_CopyInfo", {-470.0f, -80.0f}, {240.0f, 56.0f}, 4,
                               theme::ButtonStyle::Secondary, theme::Glyphs::kCheck);
    auto* message = copy->AddComponent<engine::UIButtonMessage>();
    // The message goes to the info object, where ShowPlayerID sits, and not to the button;
    // functionName must match a message which that component handles.
    message->target = info;
    message->functionName = "CopyDebugInfo";
}

} // namespace content
