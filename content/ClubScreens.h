#pragma once
// The club screens: "DriftClubScreen" (the host with the join, create, my-club and
// create-event pages), the popups "ClubInfoPage" and "ClubRewardInfo", their generated
// pictures, and the garage's entry "DriftClubButton" that opens the screen as "(DriftClub)".
#include <string>

#include "content/ui/Theme.h"

namespace engine {
class UIInput;
}

namespace content {

void RegisterClubScreens();
// Opens the club screen as the one screen of the tree.
void OpenClubScreen();

// The builders both club screens are made of. A themed button (depth 4) at its place in the keys whose click sends message to target.
engine::GameObject* ClubSendButton(engine::GameObject* parent, const std::string& name, const std::string& key,
                                   engine::Vector2 pos, engine::Vector2 size, engine::GameObject* target,
                                   const std::string& message, int order,
                                   theme::ButtonStyle style = theme::ButtonStyle::Secondary, const std::string& glyph = "");
// An empty literal (depth 6) the game fills.
engine::UILabel* ClubValue(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, int size,
                           engine::Color colour, engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Left);
// A text field of the toolkit on a light box width x height.
engine::UIInput* ClubField(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 box,
                           int maxChars, int order);

} // namespace content
