/*
 * Registers the "Boot" scene, whose builder makes an object that logs one line on start and then
 * builds the UI test screen and the scene's GUI manager.
 */
#include "content/BootScene.h"

#include "content/DialogTemplates.h"
#include "content/UiTestScene.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace content {
namespace {

class BootLog : public engine::Behaviour {
public:
    void OnStart() override { engine::Logger::Log("Brimhalt started"); }
};

} // namespace

void RegisterBootScene() {
    engine::SceneRegistry::Add("Boot", [] {
        engine::GameObject::Create("Boot")->AddComponent<BootLog>();
        BuildUiTestScreen();
        BuildSceneGuiManager();
    });
}

} // namespace content
