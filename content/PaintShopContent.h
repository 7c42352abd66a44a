#pragma once
// The garage's paint shop: the paint button and its two panels of colour buttons.
namespace engine {
class GameObject;
}
class UIGridSelected;

namespace content {

// Builds the paint button under the interface's content; the carousel tells it each car.
void BuildPaintShop(engine::GameObject* content, UIGridSelected* grid, int order);

} // namespace content
