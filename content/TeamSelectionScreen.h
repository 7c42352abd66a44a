#pragma once
// The team-choice screen of the race HUD.
class GameSession;
namespace engine { class GameObject; }

namespace content {

engine::GameObject* BuildTeamSelectionScreen(engine::GameObject* hud);

} // namespace content
