#include "content/Content.h"

#include "content/BootScene.h"
#include "engine/SceneManager.h"

namespace content {

void RegisterAll() {
    RegisterBootScene();
}

std::string FirstScene() {
    if (engine::SceneRegistry::Has("SplashScene")) return "SplashScene";
    return "Boot";
}

} // namespace content
