#pragma once
// The inbox's invite page (its four tabs, panels and the social network's invite list) and
// the garage's way to it: a button that opens the inbox on its invite tab.
#include <string>

#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace content {

// The name of the inbox's invite tab button.
constexpr const char* kInviteTabName = "invite_button";

// Builds the invite page under the inbox's pages, kept off until its tab is chosen.
engine::GameObject* BuildInboxInvitePage(engine::GameObject* pages);
// The inbox's compact invite tab at `at` in its row of tabs, showing the page when chosen.
engine::GameObject* BuildInboxInviteTab(engine::GameObject* tabs, engine::GameObject* page, engine::Vector2 at, engine::Vector2 size, int order);
// A button "InviteFriendsButton" that opens the inbox on its invite tab.
engine::GameObject* BuildInviteFriendsButton(engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size, int depth, int order);

} // namespace content
