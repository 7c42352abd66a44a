#pragma once
// The match-history screen "MatchHistoryGUI": the local replay slots and the server's top
// replays on two tabs; opened by the garage's replays entry and by the race HUD's button.
namespace engine { class GameObject; }

namespace content {

void RegisterReplayHistoryContent();
// The garage's replays entry: a click opens the screen. A garage reached from a full replay
// ends the full-replay state and opens the screen again.
void WireReplaysEntry(engine::GameObject* entry);
// The HUD's "MatchHistory Button" (under "Anchor - HUD Menu"): an icon button left of the
// camera's, opening the screen.
void DressMatchHistoryButton(engine::GameObject* hud);

} // namespace content
