#pragma once
// The HUD's "LikesAnimation": a small card under the clock naming who liked the player's car.
namespace engine { class GameObject; }
class GUIManager;

namespace content {

void DressLikesAnimation(engine::GameObject* hud, GUIManager* gui);

} // namespace content
