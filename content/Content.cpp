#include "content/Content.h"

#include "content/BootScene.h"
#include "content/DialogTemplates.h"
#include "content/LocalizedContent.h"
#include "content/GaragePlaceholder.h"
#include "content/PhysicsLayers.h"
#include "content/SplashScene.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "content/TestCarAI.h"
#include "content/TestTrack.h"
#include "content/UiTestScene.h"
#include "engine/SceneManager.h"

namespace content {

void RegisterAll() {
    RegisterPhysicsLayers();
    RegisterBootScene();
    RegisterTestArenaScene();
    RegisterTestCarTemplate();
    RegisterTestCarAITemplate();
    RegisterTestTrackScene();
    RegisterUiTestScene();
    RegisterLocalizedContent();
    RegisterDialogTemplates();
    RegisterSplashScene();
    RegisterGaragePlaceholder();
}

std::string FirstScene() {
    if (engine::SceneRegistry::Has("SplashScene")) return "SplashScene";
    return "Boot";
}

} // namespace content
