#pragma once
// The single-player screen and its mode and track pages; the garage's single-player entry.
namespace engine {
class GameObject;
}

namespace content {

void RegisterMenuContent();
// The entry button, for the garage scene.
engine::GameObject* BuildSinglePlayerEntry();

} // namespace content
