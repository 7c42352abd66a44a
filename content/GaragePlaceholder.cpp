#include "content/GaragePlaceholder.h"

#include "content/DialogTemplates.h"
#include "content/GarageGUI.h"
#include "content/GarageInterface.h"
#include "content/GarageScene.h"
#include "content/MusicContent.h"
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
    RegisterGarageScreens();
    RegisterMusicContent();
    if (engine::SceneRegistry::Has("MainmenuGarage")) return;   // the real garage wins
    engine::SceneRegistry::Add("MainmenuGarage", [] {
        UIGridSelected* grid = BuildGarageScene();
        engine::GameObject::Create("MainmenuGarage")->AddComponent<GarageOpened>();
        BuildSceneGuiManager();
        engine::GameObject::Create("CreateManager")->AddComponent<CreateManager>();
        BuildGarageInterface(grid);
    });
}

} // namespace content
