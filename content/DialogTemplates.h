#pragma once
// The dialog, waiting indicator and banner templates ("Messages/...", a few at the top), made
// from the dialog catalogue's table, and the scenes' GuiManager with its banner anchor.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

void RegisterDialogTemplates();
// Builds the scene's GuiManager into the scene being built; returns its object.
engine::GameObject* BuildSceneGuiManager();

// The banners under "Messages/" and "InGameAchievement/" that get a template.
const std::vector<std::string>& BannerNames();
const std::vector<std::string>& AchievementNames();

} // namespace content
