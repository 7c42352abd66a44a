#pragma once
// The garage interface's buying parts: the lock panel, the livery row, the shop buttons and
// counters, "My cars" and "Garages", and the popups the rig opens over the garage.
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class GameObject;
}
class CameraRotate;
class UIGridSelected;

namespace content {

// Opens its screen as the only root screen over the hidden garage interface.
class GarageScreenButton : public engine::Behaviour {
public:
    GarageScreenButton();
    std::string screen;
    void OnClick();
};

// Builds the parts under the interface's content and top bar; the rig is told its popups'
// receivers, the livery row and the lock panel.
void BuildGarageShop(engine::GameObject* content, engine::GameObject* top, CameraRotate* rig, UIGridSelected* grid);
// The popup and screen templates ("BuyNos", "BuyCoin", "BuyGem", "BuyCurrency", "BuySmoke",
// "BuyAvatar", "MyCars", "Garages", the hint pages) and the car icon atlases.
void RegisterGarageScreens();
// The garage's livery catalogue, kept for the run (made once).
void EnsureLiveryManager();

} // namespace content
