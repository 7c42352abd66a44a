#pragma once
// The channel chat's panel ("ChatPanel"): channel tabs, eight message rows, the line input and
// the mute mode, on a camera and layer of its own; and its garage entry "ChatPanelButton".
namespace engine {
class GameObject;
}

namespace content {

constexpr int kLayerChat = 25;

// Registers the panel's template and the garage entry. Once, from RegisterAll.
void RegisterChatPanel();
// The run-long "ChatManager" object: the chat manager and its word filter.
void BuildChatManagers();
// The panel object under parent, as the race's "HangoutChat" holds it (the Game tab, short lines).
engine::GameObject* BuildChatPanel(bool inGame);

} // namespace content
