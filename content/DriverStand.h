#pragma once
// The garage's driver stand: the generated racing and soccer drivers with their clips, body
// textures and helmet templates, the outfit and helmet buttons of the garage interface and
// the helmet market popup.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

// Body textures, helmet templates and the "BuyAvatar" market template.
void RegisterDriverContent();
// The driver stand beside the garage car (call once the garage scene has its floor).
engine::GameObject* AddDriverStand();
// The outfit and helmet buttons on the garage interface's content, in the keyboard order.
void BuildDriverButtons(engine::GameObject* content, int order);
// The helmets of the market in their row's order (their resource names).
const std::vector<std::string>& HelmetNames();

} // namespace content
