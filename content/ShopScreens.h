#pragma once
// The garage's smoke and effect shops, the NOS pack prices, the level display and the photo
// mode: their buttons on the garage interface and their screens.
namespace engine {
class GameObject;
}
class CameraRotate;

namespace content {

// The smoke, effect and photo-mode buttons and the level display on the interface's content;
// the camera filters of the photo mode on the garage camera.
void BuildShopButtons(engine::GameObject* content, CameraRotate* rig, int order);
// The four pack prices on the "BuyNos" popup.
void AddNosPrices(engine::GameObject* popup);
// "BuySmoke", "BuyEffect" and "DirectorGarage".
void RegisterShopScreens();

} // namespace content
