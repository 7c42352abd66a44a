#include "engine/ui/UIKeyNavigation.h"

#include "engine/ui/UIAtlas.h"

namespace engine {
namespace {
std::uint64_t g_activations = 0;
}

void UIKeyScreen::OnActivated() { activation_ = ++g_activations; }

UIKeyNavigation::~UIKeyNavigation() = default;
GameObject* UIKeyNavigation::selected() { return nullptr; }
void UIKeyNavigation::Select(GameObject*) {}
void UIKeyNavigation::SetFrame(std::shared_ptr<UIAtlas>, const std::string&, Color) {}
void UIKeyNavigation::Update() {}
void UIKeyNavigation::ResetState() {}
void UIKeyNavigation::OnCreate() {}
void UIKeyNavigation::OnDestroyed() {}

} // namespace engine
