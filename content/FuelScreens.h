#pragma once
// The garage's fuel display on its top-bar pill and the fuel refill popup's parts.
namespace engine {
class GameObject;
class UILabel;
}
class Message;

namespace content {

// Turns the "Fuel" pill of the count label into the fuel display: bar, countdown, clock,
// offline mark and the tap.
void BuildFuelDisplay(engine::UILabel* count);
// The refill popup's component, its countdown and price rows and its three buttons.
void AddFuelRefillPopup(engine::GameObject* root, Message* message);
// Extra panel height the refill popup's rows take.
constexpr float kFuelRefillRows = 80.0f;
// The clock picture.
void RegisterFuelPictures();

} // namespace content
