#pragma once
// The race HUD's looks, made in code: the HUD atlas (digits, segments, needles, the record
// icons), the HUD's pictures ("theme1/HD/profile", "theme1/HD/ai", "theme1/HD/eye_icon"),
// and the dressing of the driving scene's HUD and of the control set's nitro bar.
#include <memory>
#include <string>

#include "engine/Vector2.h"

namespace engine {
class GameObject;
class UIAtlas;
class UIButton;
class UILabel;
} // namespace engine

namespace content {

// The atlas "HudAtlas": sprites "digit_0" .. "digit_9", "white", "Recordicon", "Recordingicon".
void RegisterHudContent();
// The atlas, registered on first need.
std::shared_ptr<engine::UIAtlas> HudAtlas();
// Gives the HUD built by the driving scene its root scaling, camera layers, boxes, clock text
// and card panel, and puts the whole tree on the HUD layer.
void DressRaceHud(engine::GameObject* hud);
// The ball match's HUD on the session object "MAIN": the team scores beside the clock (the
// session's score labels) and the game-over card's title, exit and restart buttons.
void DressSoccerHud(engine::GameObject* main);
// The control set's nitro bar: its segments, palettes and place; the set on the HUD layer.
void DressControlSet(engine::GameObject* controls);
// A round HUD button's look: the theme's button picture in its secondary colours below, tinted
// on hover and press, and a collider of its size. Its tint (made when missing).
engine::UIButton* HudButtonLook(engine::GameObject* button, engine::Vector2 size);
// The HUD button's glyph in the icon font.
engine::UILabel* HudButtonGlyph(engine::GameObject* button, const std::string& glyph,
                                engine::Vector2 at = {0.0f, -4.0f});
// Puts an object and everything below it on a layer.
void SetLayerBelow(engine::GameObject* root, int layer);

} // namespace content
