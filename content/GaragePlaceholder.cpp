#include "content/GaragePlaceholder.h"

#include "content/DialogTemplates.h"
#include "content/GarageScene.h"
#include "content/MenuContent.h"
#include "content/QuickMatchEntries.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "startup/CreateManager.h"

namespace content {
namespace {

class GarageOpened : public engine::Behaviour {
public:
    void OnStart() override { engine::Logger::Log("MainmenuGarage opened"); }
};

} // namespace

void RegisterGaragePlaceholder() {
    RegisterGarageScene();
    if (engine::SceneRegistry::Has("MainmenuGarage")) return;   // the real garage wins
    engine::SceneRegistry::Add("MainmenuGarage", [] {
        BuildGarageScene();
        engine::GameObject::Create("MainmenuGarage")->AddComponent<GarageOpened>();
        BuildSceneGuiManager();
        engine::GameObject::Create("CreateManager")->AddComponent<CreateManager>();
        BuildSinglePlayerEntry();
        BuildQuickMatchEntries();
    });
}

} // namespace content
