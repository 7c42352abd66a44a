#pragma once
// The channel chat's panel: channel tabs, the row modes, eight message rows, the line input,
// the mute confirmation and the groups drawer. One builder makes its content for the inbox's
// global-chat page and for the race chat; the garage entry "ChatPanelButton" opens the inbox
// on that page.
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace content {

constexpr int kLayerChat = 25;
// The race panel's card.
constexpr engine::Vector2 kRaceChatSize{780.0f, 540.0f};

// Where a panel's content stands and what it offers.
struct ChatPanelPlace {
    engine::Vector2 size = kRaceChatSize;   // the card
    engine::Vector2 at{0.0f, -40.0f};
    int depth = 80;                         // the card's; its parts stand above it
    engine::GameObject* camera = nullptr;   // the camera object that draws it
    // The race's: the Game tab, short lines, sent uncut; no country tabs and no groups.
    bool inGame = false;
    // Tab puts the cursor in the line input (else Tab is the screen's key walk only).
    bool tabFocusesInput = true;
    // Width kept free at the top right, left of the corner, for the holder's own buttons.
    float topRightReserve = 0.0f;
    // Added to the key walk's order of every part: the holder's own keys come first.
    int orderOffset = 0;
};

// Registers the garage entry. Once, from RegisterAll.
void RegisterChatPanel();
// The run-long "ChatManager" object: the chat manager and its word filter.
void BuildChatManagers();
// The panel "Panel" (its ChatRoom on it) under parent; the caller puts it on its layer.
engine::GameObject* BuildChatPanelContent(engine::GameObject* parent, const ChatPanelPlace& place);
// The race chat's panel "ChatPanel": a root on its own camera and layer, hidden until the race
// chat shows it, with room at the top right for the race chat's buttons.
engine::GameObject* BuildRaceChatPanel();

} // namespace content
