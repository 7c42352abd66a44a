/*
 * Registers the garage's content and, unless a MainmenuGarage scene already exists, one shared
 * builder under four scene names. Nothing is built at registration; each builder makes the scene,
 * its managers and then the interface when it runs.
 */
#include "content/GaragePlaceholder.h"

#include <string>

#include "content/DialogTemplates.h"
#include "content/GarageGUI.h"
#include "content/GarageInterface.h"
#include "content/GarageScene.h"
#include "content/MusicContent.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "menus/Tolmek_mainMenu_init.h"
#include "startup/CreateManager.h"

namespace content {
namespace {

// Its object is named after the scene, so the log reads, for example, "MainmenuSoccer opened".
class GarageOpened : public engine::Behaviour {
public:
    void OnStart() override { engine::Logger::Log(gameObject()->name() + " opened"); }
};

} // namespace

void RegisterGaragePlaceholder() {
    RegisterGarageScene();
    RegisterGarageScreens();
    RegisterMusicContent();
    if (engine::SceneRegistry::Has("MainmenuGarage")) return;   // the real garage wins
    // The other garages are variants of the same builder.
    for (const char* name : {"MainmenuGarage", "MainMenuCorvanne", "MainmenuAirplane", "MainmenuSoccer"}) {
        const std::string scene = name;
        // Captures the name by value, because the builder outlives this loop.
        engine::SceneRegistry::Add(scene, [scene] {
            // Comes first: the carousel it returns is what BuildGarageInterface wires its arrows
            // to.
            UIGridSelected* grid = BuildGarageScene();
            engine::GameObject::Create(scene)->AddComponent<GarageOpened>();
            BuildSceneGuiManager();
            engine::GameObject::Create("CreateManager")->AddComponent<CreateManager>();
            BuildGarageInterface(grid);
            engine::GameObject::Create("MainMenuInit")->AddComponent<Tolmek_mainMenu_init>();
        });
    }
}

} // namespace content
