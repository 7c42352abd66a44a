#include "content/Content.h"

#include "content/BootScene.h"
#include "content/UiTestScene.h"
#include "engine/SceneManager.h"

namespace content {

void RegisterAll() {
    RegisterBootScene();
    RegisterUiTestScene();
}

std::string FirstScene() {
    if (engine::SceneRegistry::Has("SplashScene")) return "SplashScene";
    return "Boot";
}

} // namespace content
